// The one request with which the connector reads items, listings, libraries and check-out states.

#pragma once

#include <string>
#include <string_view>

#include "connectors/sharepoint/item_record.h"
#include "web/web_request.h"

namespace cirrolink {

// What to ask Graph about an item.
struct MetaDataQuery {
  // An item's id, a library's drive id ("b!...") or a site's id ("host,guid,guid").
  std::string id;
  // Of the item's library. When empty, that of the metadata which the account holds.
  std::string drive_id;
  bool list_children = false;
  // Only who has the item checked out, and its version.
  bool publication_only = false;
};

class SharePointMetaDataRequest final : public AuthenticatedWebRequest {
 public:
  // Requests `url` as it is: a link from a reply, or an address that resolves a site.
  SharePointMetaDataRequest(AuthInfoPtr auth, std::string url);
  // Raises for an empty id.
  SharePointMetaDataRequest(const AuthInfoPtr& auth, const MetaDataQuery& query);
};

WebResponsePtr<SharePointMetaData> SendSharePointMetaDataRequest(const WebRequestPtr& request);

// A GET of `url` as it is.
WebResponsePtr<SharePointMetaData> GetSharePointMetaData(const AuthInfoPtr& auth, std::string url);

// A path inside a library, each of its segments encoded for a URL.
std::string EncodeFolderPath(std::string_view path);

// "sites/host:/sites/Team" after Graph's base, for a site path such as "/sites/Team" or "".
std::string SiteAddress(std::string_view host, std::string_view site_path);

}  // namespace cirrolink
