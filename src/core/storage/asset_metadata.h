#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/storage/asset_uri.h"
#include "core/storage/auth_info.h"
#include "core/storage/content_hash.h"
#include "core/storage/storage_result.h"
#include "velmora/item_props.h"

namespace cirrolink {

class AssetMetadata;
using AssetMetadataPtr = std::shared_ptr<AssetMetadata>;

// One child of a listing. Success without metadata is the end of the listing; a page that could
// not be had is a failure, never the end.
struct ChildResult {
  StorageResult result = StorageResult::Failure;
  AssetMetadataPtr metadata;
};

// What a service said about one item at one moment. Each connector derives its own kind.
class AssetMetadata {
 public:
  virtual ~AssetMetadata() = default;

  // A copy is as old as its original.
  virtual AssetMetadataPtr Clone() const = 0;

  virtual velmora::HostItemPropsRecord GetItemProps() const = 0;
  virtual AssetURI GetUri() const = 0;
  virtual std::optional<AssetURI> GetParentUri() const = 0;
  // Equal tags mean equal content. Empty when the service gave none.
  virtual std::string GetVersionTag() const = 0;
  virtual std::string GetItemName() const = 0;
  virtual std::string GetMimeType() const = 0;
  // Where the item lies, in the service's own terms.
  virtual std::string GetPath() const = 0;
  virtual bool IsShared() const { return false; }
  // The hash that the service stated of the item's content, the best of those it gave. Nothing for
  // a folder, for a document that the service keeps in a form of its own, and when the service
  // gave none or one that was not a digest.
  virtual std::optional<ContentHash> GetContentHash() const { return std::nullopt; }

  // Child number `index` of a folder. Box and Google Drive fetch further pages as they are needed.
  // OneDrive and SharePoint do so only with `fetch_next`; without it their listing ends with the
  // page, and GetNextPageUrl tells whether another follows. May raise.
  virtual ChildResult GetChild(std::uint32_t index, const AuthInfoPtr& auth, bool fetch_next) = 0;
  virtual std::string GetNextPageUrl() const { return {}; }

  // Whether this is too old to decide that the item has not changed.
  bool IsStale() const;

  // Seconds since 1970, or kAlwaysStale.
  static constexpr std::uint32_t kAlwaysStale = 0;
  std::uint32_t creation_time() const { return creation_time_; }

  // Dates a child by the page that listed it. A folder is stale at once: it has no listing yet.
  void MarkAsListed(std::uint32_t page_time);

 protected:
  AssetMetadata();
  AssetMetadata(const AssetMetadata&) = default;

 private:
  std::uint32_t creation_time_;
};

}  // namespace cirrolink
