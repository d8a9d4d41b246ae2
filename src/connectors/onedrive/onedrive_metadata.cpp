/*
 * Supplies what the shared drive-item metadata needs from OneDrive: copies, child items of the
 * same type, and further pages of a listing. A page is fetched by the link that an earlier reply
 * gave, and errors are translated by the connector that the account belongs to.
 */
#include "connectors/onedrive/onedrive_metadata.h"

#include "connectors/onedrive/onedrive_requests.h"
#include "connectors/onedrive/onedrive_storage.h"
#include "core/storage/registry.h"

namespace cirrolink {

AssetMetadataPtr OneDrivePersonalAssetMetadata::Clone() const {
  return std::make_shared<OneDrivePersonalAssetMetadata>(*this);
}

std::shared_ptr<DriveItemMetadata> OneDrivePersonalAssetMetadata::MakeChild(DriveItem child) const {
  return std::make_shared<OneDrivePersonalAssetMetadata>(std::move(child));
}

StorageResult OneDrivePersonalAssetMetadata::FetchPage(const AuthInfoPtr& auth,
                                                       const std::string& link,
                                                       DriveItem& page) const {
  // A null auth, an unknown key and a connector of another family all end as a null pointer here,
  // and so as Failure. Connectors derived from OneDriveStorageImpl pass the cast.
  auto* connector =
      auth ? dynamic_cast<OneDriveStorageImpl*>(FindStorage(auth->connector_key())) : nullptr;
  if (!connector) return StorageResult::Failure;

  const auto reply =
      SendOneDriveMetaDataRequest(std::make_shared<OneDriveMetaDataRequest>(auth, link));
  if (!reply) return StorageResult::Failure;
  if (reply->status != http::kOk) return connector->MapOneDriveStatus(auth, reply->status);
  // The caller's page is written on a 200 alone; after a failure it still holds what it had.
  page = std::move(reply->payload);
  return StorageResult::Success;
}

}  // namespace cirrolink
