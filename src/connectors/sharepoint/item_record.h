// Graph's replies about SharePoint items, listings and the libraries of a site.

#pragma once

#include "connectors/common/drive_item.h"
#include "web/web_response.h"

namespace cirrolink {

using SharePointMetaData = DriveItem;

// An item with its expanded "children", or else a page of a "value" collection. A site and a
// library are folders; a file is one by its "file" facet, a folder by its "folder" facet.
SharePointMetaData ReadSharePointItem(const JSONValue& json);

// Whatever the status; null for a successful reply that is no JSON object.
WebResponsePtr<SharePointMetaData> ParseSharePointMetaDataResponse(const HttpReply& reply);

}  // namespace cirrolink
