// A SharePoint document's library properties: shown and written at once from the submenu, or
// shown before a save, which insists on the required ones and writes them after the document.

#pragma once

#include "connectors/sharepoint/column_record.h"
#include "filesystem/storage_path.h"

namespace cirrolink {

// Whether a column counts for the required-property check: editable, and of a type that the user
// can give a value.
bool IsEditableFieldType(const SharePointColumnRecord& record);

// Puts the values into their columns, dates in the form "YYYY-MM-DD HH:MM:SS".
void MergeFieldValues(SPPropertyMap& properties, const SPFieldValueMap& values);

// The execute procedure of "Cirrolink:SPPrepDocProps".
void SPDocPropertiesCommand();

// Before the upload of a save. Success to go on, Cancelled when the user cancelled a dialog.
// `changed` then tells whether the account's metadata holds edited properties, which the save
// writes after the document. May raise.
StorageResult PromptDocProperties(const AuthInfoPtr& auth, TPPathData& path, bool is_new,
                                  bool& changed);

}  // namespace cirrolink
