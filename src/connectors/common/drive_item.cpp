#include "connectors/common/drive_item.h"

namespace cirrolink {
namespace {

DriveItem::Identity ReadIdentity(const JSONValue& json, std::string_view path) {
  const JSONValue* user = FindJsonValue(json, path);
  if (!user) return {};
  return {JsonText(*user, "[id]"), JsonText(*user, "[displayName]"), JsonText(*user, "[email]")};
}

DriveItem ReadFields(const JSONValue& json) {
  const auto text = [&](std::string_view path) { return JsonText(json, path); };
  DriveItem item = {
      .id = text("[id]"),
      .name = text("[name]"),
      .eTag = text("[eTag]"),
      .cTag = text("[cTag]"),
      .createdBy = ReadIdentity(json, "[createdBy][user]"),
      .lastModifiedBy = ReadIdentity(json, "[lastModifiedBy][user]"),
      .createdDateTime = text("[createdDateTime]"),
      .lastModifiedDateTime = text("[lastModifiedDateTime]"),
      .parentReference = {text("[parentReference][driveId]"), text("[parentReference][id]"),
                          text("[parentReference][path]"), text("[parentReference][siteId]")},
      .webUrl = text("[webUrl]"),
      .mimeType = text("[file][mimeType]"),
      .quickXorHash = text("[file][hashes][quickXorHash]"),
      .sha1Hash = text("[file][hashes][sha1Hash]"),
      .fileSystemInfo = {text("[fileSystemInfo][createdDateTime]"),
                         text("[fileSystemInfo][lastModifiedDateTime]")},
      .publication = {text("[publication][checkedOutBy][user][id]"),
                      text("[publication][versionId]")},
      .sharedScope = text("[shared][scope]"),
      .siteCollectionHostname = text("[siteCollection][hostname]"),
  };
  GetJsonInteger(json, "[size]", item.size);
  GetJsonInteger(json, "[folder][childCount]", item.childCount);
  item.isFolder = HasFolderFacet(json) || GetJsonType(json, "[@odata.count]") == JsonType::kInteger;
  return item;
}

}  // namespace

bool HasFolderFacet(const JSONValue& json) {
  return GetJsonType(json, "[folder]") == JsonType::kObject;
}

DriveItem ReadDriveItem(const JSONValue& json) {
  DriveItem item = ReadFields(json);
  const bool is_page = item.id.empty();
  const std::string_view children = is_page ? "[value]" : "[children]";

  item.isListing = GetJsonType(json, children) == JsonType::kArray;
  item.nextLink = JsonText(json, is_page ? "[@odata.nextLink]" : "[children@odata.nextLink]");
  const auto entries = GetJsonArray(json, children);
  item.children.reserve(entries.size());
  for (const JSONValue& entry : entries) item.children.push_back(ReadFields(entry));
  return item;
}

std::optional<ContentHash> StatedContentHash(const DriveItem& item) {
  if (item.isFolder) return std::nullopt;
  if (auto sha1 = ContentHashFromHex(ContentHashKind::Sha1, item.sha1Hash)) return sha1;
  return ContentHashFromBase64(ContentHashKind::QuickXor, item.quickXorHash);
}

WebResponsePtr<DriveItem> ParseDriveItemResponse(const HttpReply& reply) {
  return ParseJsonResponse<DriveItem>(reply, ReadDriveItem);
}

}  // namespace cirrolink
