/*
 * Keeps a SharePoint item together with its publication state and the columns and values that the
 * field requests store with it. The base class holds the item and calls back here to make children
 * and to fetch further pages of a listing. HeldSharePointMetadata is the way in for the field
 * code, whose reads and uploads rely on getting the same object each time.
 */
#include "connectors/sharepoint/item_metadata.h"

#include <utility>

#include "connectors/sharepoint/metadata_request.h"
#include "connectors/sharepoint/sharepoint_status.h"
#include "core/accounts/account_manager.h"
#include "core/text/encoding.h"

namespace cirrolink {

// The parameter has already been moved into the base when publication_ is set, so the state is
// read through this->item(); a plain "item" would name the emptied parameter.
SharePointPersonalAssetMetadata::SharePointPersonalAssetMetadata(SharePointMetaData item)
    : DriveItemMetadata(std::move(item)), publication_(this->item().publication) {}

SharePointPersonalAssetMetadata::SharePointPersonalAssetMetadata(SharePointMetaData item,
                                                                 PublicationState publication)
    : DriveItemMetadata(std::move(item)), publication_(std::move(publication)) {}

AssetMetadataPtr SharePointPersonalAssetMetadata::Clone() const {
  // Everything is copied first and the parts tied to the open document are then reset, so a new
  // member is carried over unless it is cleared here too.
  auto copy = std::make_shared<SharePointPersonalAssetMetadata>(*this);
  copy->properties_.clear();
  copy->field_values_.clear();
  copy->opened_local_copy = false;
  return copy;
}

AssetURI SharePointPersonalAssetMetadata::GetUri() const {
  return AssetURI({.id = item().id,
                   .parent_id = item().parentReference.id,
                   .name = item().name,
                   .drive_id = item().parentReference.driveId,
                   .is_folder = item().isFolder});
}

std::optional<AssetURI> SharePointPersonalAssetMetadata::GetParentUri() const {
  // An item without a parent id has no parent to name.
  if (item().parentReference.id.empty()) return std::nullopt;
  return AssetURI({.id = item().parentReference.id, .is_folder = true});
}

std::string SharePointPersonalAssetMetadata::GetDecodedWebUrl() const {
  return PercentDecode(item().webUrl);
}

std::shared_ptr<DriveItemMetadata> SharePointPersonalAssetMetadata::MakeChild(
    DriveItem child) const {
  return std::make_shared<SharePointPersonalAssetMetadata>(std::move(child));
}

StorageResult SharePointPersonalAssetMetadata::FetchPage(const AuthInfoPtr& auth,
                                                         const std::string& link,
                                                         DriveItem& page) const {
  const auto reply = GetSharePointMetaData(auth, link);
  if (!reply) return StorageResult::Failure;
  if (reply->status != http::kOk) return MapSharePointStatus(reply->status);
  // The page is written only on success, so the caller's page is unchanged after a failure.
  page = std::move(reply->payload);
  return StorageResult::Success;
}

SharePointMetadataPtr DynamicCastSharePointPersonalAssetMetadata(const AssetMetadataPtr& metadata) {
  return std::dynamic_pointer_cast<SharePointPersonalAssetMetadata>(metadata);
}

SharePointMetadataPtr HeldSharePointMetadata(const AuthInfoPtr& auth) {
  // The account may hold metadata of another kind, which the cast turns into null; the callers in
  // the field code take that as a failure.
  return DynamicCastSharePointPersonalAssetMetadata(GetAccountManager().GetAccountShared(auth));
}

}  // namespace cirrolink
