#include "connectors/sharepoint/item_record.h"

namespace cirrolink {
namespace {

// An item reply's own children are read as items, and a collection's entries as entries, which
// may be libraries. Each reading takes the facet that it looks at last.
bool IsFolder(const JSONValue& json, bool is_entry_of_collection) {
  const std::string id = JsonText(json, "[id]");
  const bool has_folder = HasFolderFacet(json);
  const bool has_file = !JsonText(json, "[file][mimeType]").empty();
  if (is_entry_of_collection) {
    const bool is_drive = id.starts_with("b!") || id.starts_with("s!");
    return !has_file && (is_drive || has_folder);
  }
  const bool is_site = id.find("sharepoint") != std::string::npos;
  return has_folder || (is_site && !has_file);
}

}  // namespace

SharePointMetaData ReadSharePointItem(const JSONValue& json) {
  SharePointMetaData item = ReadDriveItem(json);
  const bool is_collection = item.id.empty();
  item.isFolder = IsFolder(json, is_collection);
  const auto entries = GetJsonArray(json, is_collection ? "[value]" : "[children]");
  for (std::size_t i = 0; i < item.children.size() && i < entries.size(); ++i) {
    item.children[i].isFolder = IsFolder(entries[i], is_collection);
  }
  return item;
}

WebResponsePtr<SharePointMetaData> ParseSharePointMetaDataResponse(const HttpReply& reply) {
  return ParseJsonResponse<SharePointMetaData>(reply, ReadSharePointItem);
}

}  // namespace cirrolink
