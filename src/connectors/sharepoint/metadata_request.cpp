#include "connectors/sharepoint/metadata_request.h"

#include <utility>

#include "connectors/common/microsoft.h"
#include "connectors/sharepoint/item_metadata.h"
#include "core/text/strings.h"
#include "host/protected.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

std::string MetaDataUrl(const AuthInfoPtr& auth, const MetaDataQuery& query) {
  host::Require(!query.id.empty());
  std::string drive_id = query.drive_id;
  if (drive_id.empty()) {
    if (const SharePointMetadataPtr held = HeldSharePointMetadata(auth)) {
      drive_id = held->ParentDriveId();
    }
  }

  const std::string base = GraphBaseUrl();
  const std::string id = EncodeId(query.id);
  const bool is_site = query.id.find("sharepoint") != std::string::npos;
  const bool is_drive = query.id.starts_with("b!") || query.id.starts_with("s!");
  const std::string drive = "drives/" + (drive_id.empty() ? std::string() : EncodeId(drive_id));
  if (!query.list_children) {
    return base + drive + "/items/" + id +
           (query.publication_only ? "?select=publication"
                                   : "?expand=publication&expand=permissions");
  }
  if (is_site) return base + "sites/" + id + "/drives";
  if (is_drive) return base + "drives/" + id + "/root?$expand=children";
  return base + drive + "/items/" + id + "?$expand=children";
}

}  // namespace

SharePointMetaDataRequest::SharePointMetaDataRequest(AuthInfoPtr auth, std::string url)
    : AuthenticatedWebRequest(std::move(auth)) {
  url_ = std::move(url);
  SetApiHeaders();
}

SharePointMetaDataRequest::SharePointMetaDataRequest(const AuthInfoPtr& auth,
                                                     const MetaDataQuery& query)
    : SharePointMetaDataRequest(auth, MetaDataUrl(auth, query)) {}

WebResponsePtr<SharePointMetaData> SendSharePointMetaDataRequest(const WebRequestPtr& request) {
  return SendRequest(request, ParseSharePointMetaDataResponse);
}

WebResponsePtr<SharePointMetaData> GetSharePointMetaData(const AuthInfoPtr& auth, std::string url) {
  return SendSharePointMetaDataRequest(
      std::make_shared<SharePointMetaDataRequest>(auth, std::move(url)));
}

std::string EncodeFolderPath(std::string_view path) {
  std::string encoded;
  while (!path.empty()) {
    const std::string_view segment = NextPathSegment(path);
    if (segment.empty()) continue;
    if (!encoded.empty()) encoded += '/';
    encoded += EncodeName(segment);
  }
  return encoded;
}

std::string SiteAddress(std::string_view host, std::string_view site_path) {
  std::string address = GraphBaseUrl() + "sites/" + EncodeId(host) + ":";
  if (const std::string path = EncodeFolderPath(site_path); !path.empty()) address += "/" + path;
  return address;
}

}  // namespace cirrolink
