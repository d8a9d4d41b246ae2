// The document in front, when it is a SharePoint document of "ConnectorsFS": what the submenu's
// procedures work on.

#pragma once

#include <optional>

#include "connectors/sharepoint/item_metadata.h"
#include "filesystem/path_metadata.h"
#include "filesystem/storage_path.h"
#include "velmora/documents.h"

namespace cirrolink {

struct ActiveDocument {
  velmora::ViewDocument view = nullptr;
  velmora::HostFile file = nullptr;
};

// The active document, when it is a file of "ConnectorsFS". May raise.
std::optional<ActiveDocument> ActiveConnectorsFsDocument();

// The path of the document's file, when it is an item of SharePoint. May raise.
TPStoragePathname SharePointPathOf(const ActiveDocument& document);

// The SharePoint metadata that the path keeps, fetched as `fetch` says; null when there is none.
SharePointMetadataPtr GetSharePointMetadataForPath(TPPathData& path,
                                                   MetadataFetch fetch = MetadataFetch::kIfMissing);

}  // namespace cirrolink
