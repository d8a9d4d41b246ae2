// A library's list, its columns and a document's values for them.

#pragma once

#include <set>
#include <string>
#include <string_view>

#include "connectors/sharepoint/column_record.h"
#include "core/json/json_value.h"
#include "core/storage/storage_base.h"
#include "web/web_response.h"

namespace cirrolink {

// SharePoint's own bookkeeping fields, which are neither shown nor written. Case-sensitive.
const std::set<std::string, std::less<>>& SPSystemFieldNames();

// Of a reply of "…/columns": every column but the system fields'.
SPPropertyMap ParseColumnSchema(const JSONValue& json);

// Of a reply of "…/listItem?expand=fields": every value but those of the system fields, as text.
SPFieldValueMap ParseListItemFields(const JSONValue& json);

// The replies of "drives/{id}/list", "…/columns" and "…/listItem?expand=fields", whatever their
// status; null for one that is no JSON.
WebResponsePtr<ListIdentity> ParseListIdResponse(const HttpReply& reply);
WebResponsePtr<SPPropertyMap> ParseColumnSchemaResponse(const HttpReply& reply);
WebResponsePtr<SPFieldValueMap> ParseListItemFieldsResponse(const HttpReply& reply);

}  // namespace cirrolink
