#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "connectors/box/box_item.h"
#include "connectors/common/listing_guard.h"
#include "core/storage/asset_metadata.h"

namespace cirrolink {

// Entries per page that a listing asks for.
inline constexpr std::int64_t kBoxPageLimit = 1000;

// A Box item. A folder lists its children page by page as they are asked for; copies share that
// listing, and a new object for the same folder starts afresh.
class BoxAssetMetadata : public AssetMetadata {
 public:
  explicit BoxAssetMetadata(BoxMetaData item);

  AssetMetadataPtr Clone() const override { return std::make_shared<BoxAssetMetadata>(*this); }
  velmora::HostItemPropsRecord GetItemProps() const override;
  AssetURI GetUri() const override;
  std::optional<AssetURI> GetParentUri() const override;
  std::string GetVersionTag() const override { return item().etag; }
  std::string GetItemName() const override { return item().name; }
  std::string GetMimeType() const override { return item().extension; }
  // The item's folder below the root, "/Team/Reports"; empty directly below the root.
  std::string GetPath() const override;
  // Box's "sha1", of files only.
  std::optional<ContentHash> GetContentHash() const override;
  ChildResult GetChild(std::uint32_t index, const AuthInfoPtr& auth, bool fetch_next) override;

  bool CanDownload() const { return item().can_download; }
  const BoxMetaData& item() const { return shared_->item; }

 private:
  struct Listing {
    std::string next_marker;  // Of the next page; empty before the first and after the last.
    bool is_complete = false;
    std::vector<BoxMetaData> children;
    ListingGuard pages;
  };
  struct Shared {
    BoxMetaData item;
    Listing listing;
  };

  bool NeedsPage(std::uint32_t index) const;
  // Appends the next page of children, each with its path: the folder's and the folder.
  StorageResult FetchPage(const AuthInfoPtr& auth);

  std::shared_ptr<Shared> shared_;
};

}  // namespace cirrolink
