#pragma once

#include <memory>
#include <string>

#include "connectors/common/drive_item.h"
#include "connectors/common/listing_guard.h"
#include "core/storage/asset_metadata.h"

namespace cirrolink {

// The metadata of a OneDrive or SharePoint item, with the paging of its listing. Copies share the
// item, and so see each other's pages.
class DriveItemMetadata : public AssetMetadata {
 public:
  velmora::HostItemPropsRecord GetItemProps() const override;
  AssetURI GetUri() const override;
  std::optional<AssetURI> GetParentUri() const override;
  std::string GetVersionTag() const override { return item().cTag; }
  std::string GetItemName() const override { return item().name; }
  std::string GetMimeType() const override { return item().mimeType; }
  std::string GetPath() const override { return item().parentReference.path + "/" + item().name; }
  std::optional<ContentHash> GetContentHash() const override { return StatedContentHash(item()); }
  ChildResult GetChild(std::uint32_t index, const AuthInfoPtr& auth, bool fetch_next) final;
  std::string GetNextPageUrl() const final { return item().nextLink; }

  // Fetches the page that GetNextPageUrl names, in place of the children held. For a host that
  // takes a listing page by page. After a failure the listing is as it was.
  StorageResult TurnPage(const AuthInfoPtr& auth);

  const DriveItem& item() const { return shared_->item; }

 protected:
  explicit DriveItemMetadata(DriveItem item);

 private:
  virtual std::shared_ptr<DriveItemMetadata> MakeChild(DriveItem child) const = 0;
  // Requests `link` as it is. It comes from a reply.
  virtual StorageResult FetchPage(const AuthInfoPtr& auth, const std::string& link,
                                  DriveItem& page) const = 0;

  // Moves on to the next link, and answers that page's children.
  StorageResult FollowLink(const AuthInfoPtr& auth, std::vector<DriveItem>& children);

  struct Shared {
    DriveItem item;
    ListingGuard pages;
  };
  std::shared_ptr<Shared> shared_;
};

// The listing that a GetMetadata call is meant to continue: `metadata`, when a listing is wanted
// and it has a further page. Null when the call starts afresh.
DriveItemMetadata* ListingToContinue(const AssetMetadataPtr& metadata, bool want_listing);

}  // namespace cirrolink
