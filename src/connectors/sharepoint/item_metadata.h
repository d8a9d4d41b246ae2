// What the SharePoint connector knows of one item, and what the document-management code keeps
// with it while the document is open.

#pragma once

#include <memory>
#include <string>

#include "connectors/common/drive_item_metadata.h"
#include "connectors/sharepoint/column_record.h"
#include "connectors/sharepoint/item_record.h"

namespace cirrolink {

class SharePointPersonalAssetMetadata final : public DriveItemMetadata {
 public:
  // The publication state is the item's own unless one is given.
  explicit SharePointPersonalAssetMetadata(SharePointMetaData item);
  SharePointPersonalAssetMetadata(SharePointMetaData item, PublicationState publication);

  // Shares the item and its listing, and copies the publication state. The maps start empty and
  // the marks cleared.
  AssetMetadataPtr Clone() const override;

  // With the drive id of the item's library.
  AssetURI GetUri() const override;
  std::optional<AssetURI> GetParentUri() const override;

  // Empty when nobody has the item checked out. The check-out prompt sets it once it has checked
  // the item out.
  std::string& CheckedOutByUserId() { return publication_.checkedOutByUserId; }
  const std::string& VersionId() const { return publication_.versionId; }
  const std::string& ParentDriveId() const { return item().parentReference.driveId; }
  // The address to show a user; only escapes are decoded, so that a "+" stays one.
  std::string GetDecodedWebUrl() const;

  // The library's columns and the item's values, each by the column's internal name.
  SPPropertyMap& properties() { return properties_; }
  SPFieldValueMap& field_values() { return field_values_; }

  // The user chose to open a local copy of a document that someone else has checked out.
  bool opened_local_copy = false;

 private:
  std::shared_ptr<DriveItemMetadata> MakeChild(DriveItem child) const override;
  StorageResult FetchPage(const AuthInfoPtr& auth, const std::string& link,
                          DriveItem& page) const override;

  PublicationState publication_;
  SPPropertyMap properties_;
  SPFieldValueMap field_values_;
};

using SharePointMetadataPtr = std::shared_ptr<SharePointPersonalAssetMetadata>;

// Null for null, and for metadata of another kind.
SharePointMetadataPtr DynamicCastSharePointPersonalAssetMetadata(const AssetMetadataPtr& metadata);

// The SharePoint metadata that the account of `auth` holds; null when it holds none.
SharePointMetadataPtr HeldSharePointMetadata(const AuthInfoPtr& auth);

}  // namespace cirrolink
