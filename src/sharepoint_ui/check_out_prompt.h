// What the user is asked when a SharePoint document opens: to check it out, or, when someone else
// has it checked out, whether to open a local copy.

#pragma once

#include "connectors/sharepoint/item_metadata.h"
#include "filesystem/storage_path.h"
#include "velmora/documents.h"

namespace cirrolink {

// Returns when the open may go on; raises kFileErrorOpenAbandoned when it may not. `metadata` is
// the item's current metadata, or null when it could not be had.
void PromptSharePointCheckOut(const TPPathData& path, const AuthInfoPtr& auth,
                              const SharePointMetadataPtr& metadata);

// The one-shot procedure of the host's document-open notification, registered when the user
// chose a local copy: it flags the next document of "ConnectorsFS" that opens.
void OnCheckedOutCopyOpened(velmora::ModelDocument document, void* data);
// Takes the procedure's registration away, if there is one.
void UnregisterCheckedOutCopyNotification();

}  // namespace cirrolink
