#include "connectors/common/drive_item_metadata.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "connectors/common/item_props.h"

namespace cirrolink {

DriveItemMetadata::DriveItemMetadata(DriveItem item)
    : shared_(std::make_shared<Shared>(Shared{std::move(item)})) {
  if (this->item().isListing) {
    // The first page cannot be refused.
    [[maybe_unused]] const bool taken =
        shared_->pages.Admit({}, this->item().nextLink, this->item().children, &DriveItem::id);
  }
}

velmora::HostItemPropsRecord DriveItemMetadata::GetItemProps() const {
  if (item().id.empty()) return {};
  const bool is_folder = item().isFolder;
  return MakeItemProps({
      .is_folder = is_folder,
      .created = ReadDateThroughHost(item().createdDateTime),
      .modified = ReadDateThroughHost(item().lastModifiedDateTime),
      .size = is_folder ? 0 : item().size,
      .child_count = is_folder ? static_cast<std::uint32_t>(item().children.size()) : 0,
  });
}

AssetURI DriveItemMetadata::GetUri() const {
  return AssetURI({.id = item().id,
                   .parent_id = item().parentReference.id,
                   .name = item().name,
                   .is_folder = item().isFolder});
}

std::optional<AssetURI> DriveItemMetadata::GetParentUri() const { return GetUri().GetParent(); }

ChildResult DriveItemMetadata::GetChild(std::uint32_t index, const AuthInfoPtr& auth,
                                        bool fetch_next) {
  if (!item().isListing) return {StorageResult::Failure};

  std::vector<DriveItem>& children = shared_->item.children;
  while (index >= children.size() && fetch_next && !item().nextLink.empty()) {
    std::vector<DriveItem> page;
    if (const auto result = FollowLink(auth, page); result != StorageResult::Success)
      return {result};
    std::ranges::move(page, std::back_inserter(children));
  }
  if (index >= children.size()) return {StorageResult::Success};

  const auto child = MakeChild(children[index]);
  child->MarkAsListed(creation_time());
  return {StorageResult::Success, child};
}

StorageResult DriveItemMetadata::TurnPage(const AuthInfoPtr& auth) {
  return FollowLink(auth, shared_->item.children);
}

StorageResult DriveItemMetadata::FollowLink(const AuthInfoPtr& auth,
                                            std::vector<DriveItem>& children) {
  const std::string link = item().nextLink;
  DriveItem page;
  if (const auto result = FetchPage(auth, link, page); result != StorageResult::Success) {
    return result;
  }
  if (!page.isListing ||
      !shared_->pages.Admit(link, page.nextLink, page.children, &DriveItem::id)) {
    return StorageResult::Failure;
  }
  shared_->item.nextLink = std::move(page.nextLink);
  children = std::move(page.children);
  return StorageResult::Success;
}

DriveItemMetadata* ListingToContinue(const AssetMetadataPtr& metadata, bool want_listing) {
  auto* listing = dynamic_cast<DriveItemMetadata*>(metadata.get());
  return want_listing && listing && !listing->GetNextPageUrl().empty() ? listing : nullptr;
}

}  // namespace cirrolink
