// Folders and libraries, and deleting, moving and renaming items.

#include <utility>

#include "connectors/common/microsoft.h"
#include "connectors/sharepoint/address_resolution.h"
#include "connectors/sharepoint/address_rules.h"
#include "connectors/sharepoint/item_metadata.h"
#include "connectors/sharepoint/json_body.h"
#include "connectors/sharepoint/library_of_item.h"
#include "connectors/sharepoint/metadata_request.h"
#include "connectors/sharepoint/sharepoint_status.h"
#include "connectors/sharepoint/sharepoint_storage.h"
#include "core/storage/settings.h"
#include "host/protected.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

using enum StorageResult;

// Accept is sent with every request, Content-Type only together with a body, so a DELETE goes out
// without one.
class ItemRequest final : public AuthenticatedWebRequest {
 public:
  ItemRequest(AuthInfoPtr auth, const char* method, std::string url,
              std::optional<std::string> body = {})
      : AuthenticatedWebRequest(std::move(auth)) {
    method_ = method;
    url_ = std::move(url);
    headers_["Accept"] = kJsonType;
    if (body) {
      headers_["Content-Type"] = kJsonType;
      SetBody(std::move(*body));
    }
  }
};

// Every reply, that of a DELETE too, goes through the item parser. Callers must look at the status
// first and use the payload only after a creation.
WebResponsePtr<SharePointMetaData> Send(const AuthInfoPtr& auth, const char* method,
                                        std::string url, std::optional<std::string> body = {}) {
  return SendRequest(std::make_shared<ItemRequest>(auth, method, std::move(url), std::move(body)),
                     ParseSharePointMetaDataResponse);
}

// Drive "D" and item "I" give "drives/D/items/I". Graph also takes "root" in place of an item id
// for the top folder of a drive, which CreateFolder uses.
std::string ItemUrl(const std::string& drive_id, const std::string& item_id) {
  return GraphBaseUrl() + "drives/" + EncodeId(drive_id) + "/items/" + EncodeId(item_id);
}

// MoveItem uses this too, for the reply to its PATCH.
bool IsCreated(http::Status status) { return status == http::kOk || status == http::kCreated; }

}  // namespace

StorageResult SharePointStorageImpl::CreateFolder(const AuthInfoPtr& auth, const AssetURI& parent,
                                                  std::string_view name,
                                                  AssetMetadataPtr& metadata) {
  return host::Protected(Failure, [&] {
    std::string drive_id = parent.GetDriveId();
    // A library's root goes by its drive id, so such a parent names its drive even when the URI
    // carries none.
    if (drive_id.empty() && IsDriveId(parent.GetId())) drive_id = parent.GetId();
    if (parent.GetId().empty() || drive_id.empty() || name.empty()) return Failure;
    // Parent "D" in drive "D" is the library itself, and the folder is created under
    // "drives/D/items/root/children". Another parent is addressed by its own id.
    const std::string parent_id = parent.GetId() == drive_id ? "root" : parent.GetId();

    // With "fail" as the conflict behavior, Graph refuses a name that is already taken, rather
    // than renaming the new folder or replacing the old one. The refusal reaches the caller as a
    // mapped status.
    const auto reply = Send(auth, "POST", ItemUrl(drive_id, parent_id) + "/children",
                            "{\"name\":" + JsonString(name) +
                                ",\"folder\":{},\"@microsoft.graph.conflictBehavior\":\"fail\"}");
    if (!reply) return Failure;
    if (!IsCreated(reply->status)) return MapSharePointStatus(reply->status);
    metadata = std::make_shared<SharePointPersonalAssetMetadata>(std::move(reply->payload),
                                                                 PublicationState());
    return Success;
  });
}

// Creates the library only when the site has none at that address, so a repeated call succeeds
// too. `metadata` is set only when this call created the library; a caller must expect Success
// with `metadata` unchanged.
StorageResult SharePointStorageImpl::CreateLibrary(const AuthInfoPtr& auth,
                                                   std::string_view site_url, std::string_view name,
                                                   AssetMetadataPtr& metadata) {
  return host::Protected(Failure, [&] {
    if (site_url.empty() || name.empty()) return BadRequest;
    std::string site_path = StripUrlScheme(site_url);
    while (site_path.ends_with('/')) site_path.pop_back();
    // An empty path stands for the root site and must stay empty, so the "/" is added only to a
    // path that has segments.
    if (!site_path.empty()) site_path.insert(0, "/");

    const std::string host = UrlHost(site_url);
    const auto site = GetSharePointMetaData(auth, SiteAddress(host, site_path));
    if (!site) return MapSharePointStatus(http::kInternalServerError);
    if (site->status != http::kOk) return MapSharePointStatus(site->status);
    const std::string& site_id = site->payload.id;
    if (site_id.empty()) return Failure;

    std::string drive_id;
    // FindLibraryDrive ignores letter case, so the name "docs" finds an existing ".../Docs".
    const std::string library_url = "https://" + host + site_path + "/" + std::string(name);
    // Any other outcome, a failed look-up included, goes on to the creation, where the service
    // itself decides.
    if (FindLibraryDrive(auth, site_id, library_url, drive_id) == Success && !drive_id.empty()) {
      return Success;
    }

    const auto created = Send(
        auth, "POST", GraphBaseUrl() + "sites/" + EncodeId(site_id) + "/lists",
        "{\"displayName\":" + JsonString(name) + ",\"list\":{\"template\":\"documentLibrary\"}}");
    if (!created) return Failure;
    // The name is already in use, for instance because the library was created after the look-up.
    // This counts as success like the early return above.
    if (created->status == http::kConflict) return Success;
    if (!IsCreated(created->status)) return MapSharePointStatus(created->status);
    metadata = std::make_shared<SharePointPersonalAssetMetadata>(std::move(created->payload),
                                                                 PublicationState());
    return Success;
  });
}

StorageResult SharePointStorageImpl::DeleteItem(const AuthInfoPtr& auth, const AssetURI& uri) {
  return host::Protected(Failure, [&] {
    // Unlike the check-out calls, this does not search for a missing drive: the URI must carry
    // both ids, or nothing is sent.
    if (uri.GetId().empty() || uri.GetDriveId().empty()) return BadRequest;
    const auto reply = Send(auth, "DELETE", ItemUrl(uri.GetDriveId(), uri.GetId()));
    if (!reply) return Failure;
    if (reply->status == http::kOk || reply->status == http::kNoContent) return Success;
    return MapSharePointStatus(reply->status);
  });
}

// One PATCH moves, renames or does both, depending on what `target` holds: its parent id, its
// name, or the two together. The drive comes from `uri`; that of `target` is not read.
StorageResult SharePointStorageImpl::MoveItem(const AuthInfoPtr& auth, const AssetURI& uri,
                                              const AssetURI& target) {
  return host::Protected(Failure, [&] {
    const std::string& parent_id = target.GetParentId();
    const std::string& name = target.GetName();
    // With neither a parent nor a name the body would be "{}", a request that changes nothing.
    if (uri.GetId().empty() || uri.GetDriveId().empty() || (parent_id.empty() && name.empty())) {
      return BadRequest;
    }

    std::string body;
    if (!parent_id.empty()) body += "\"parentReference\":{\"id\":" + JsonString(parent_id) + "}";
    // The comma is needed only after a parent. Parent "P" and name "B.docx" give
    // {"parentReference":{"id":"P"},"name":"B.docx"}; the name alone gives {"name":"B.docx"}, and
    // the item stays in its folder.
    if (!name.empty()) body += (body.empty() ? "" : ",") + ("\"name\":" + JsonString(name));
    const auto reply =
        Send(auth, "PATCH", ItemUrl(uri.GetDriveId(), uri.GetId()), "{" + body + "}");
    if (!reply) return Failure;
    return IsCreated(reply->status) ? Success : MapSharePointStatus(reply->status);
  });
}

}  // namespace cirrolink
