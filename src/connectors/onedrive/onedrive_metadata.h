#pragma once

#include <memory>

#include "connectors/common/drive_item_metadata.h"

namespace cirrolink {

// A OneDrive item, personal or business, or a bare page of a folder's children.
class OneDrivePersonalAssetMetadata final : public DriveItemMetadata {
 public:
  explicit OneDrivePersonalAssetMetadata(DriveItem item) : DriveItemMetadata(std::move(item)) {}

  AssetMetadataPtr Clone() const override;

 private:
  std::shared_ptr<DriveItemMetadata> MakeChild(DriveItem child) const override;
  StorageResult FetchPage(const AuthInfoPtr& auth, const std::string& link,
                          DriveItem& page) const override;
};

}  // namespace cirrolink
