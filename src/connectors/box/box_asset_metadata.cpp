/*
 * Presents a Box item as asset metadata and lists a folder's children on demand. GetChild fetches
 * pages until the wanted index is covered or the listing is complete, and FetchPage appends each
 * page and remembers the marker of the next. Item and listing sit behind one shared pointer, so a
 * page fetched through one copy serves the others. Children are given their path while they are
 * listed, which lets GetPath work without a request.
 */
#include "connectors/box/box_asset_metadata.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "connectors/box/box_requests.h"
#include "connectors/box/box_status.h"
#include "connectors/box/folder_items_override.h"
#include "connectors/common/item_props.h"
#include "core/text/dates.h"
#include "host/application.h"

namespace cirrolink {
namespace {

WebResponsePtr<BoxFolderItems> FetchFolderItems(const AuthInfoPtr& auth,
                                                const std::string& folder_id,
                                                const std::string& marker) {
  // The canned reply needs both an active override and automation mode. It then stands in for
  // every page, since folder and marker are not looked at.
  const FolderItemsOverride& canned = GetFolderItemsResponseOverride();
  if (canned.active && host::IsAutomationModeOn()) {
    return MakeBoxFolderItemsResponse(canned.body, canned.status);
  }
  return SendBoxFolderItemsRequest(
      std::make_shared<BoxFolderItemsRequest>(auth, folder_id, kBoxPageLimit, marker));
}

BoxMiniItem MiniItemOf(const BoxMetaData& item) {
  return {item.type, item.id, item.sequence_id, item.etag, item.name};
}

}  // namespace

BoxAssetMetadata::BoxAssetMetadata(BoxMetaData item)
    : shared_(std::make_shared<Shared>(Shared{std::move(item)})) {}

velmora::HostItemPropsRecord BoxAssetMetadata::GetItemProps() const {
  if (item().id.empty()) return {};
  const bool is_folder = item().is_folder();
  // The child count covers only what has been listed so far: 0 before the first GetChild, and 1000
  // after one full page of a folder that holds 2500.
  return MakeItemProps({
      .is_folder = is_folder,
      .read_only = !item().can_upload,
      .created = ReadDate(item().created_at),
      .modified = ReadDate(item().modified_at),
      .size = is_folder ? 0 : item().size,
      .child_count = is_folder ? static_cast<std::uint32_t>(shared_->listing.children.size()) : 0,
  });
}

AssetURI BoxAssetMetadata::GetUri() const {
  return AssetURI({.id = item().id,
                   .parent_id = item().parent.id,
                   .name = item().name,
                   .is_folder = item().is_folder()});
}

std::optional<AssetURI> BoxAssetMetadata::GetParentUri() const {
  if (item().parent.id.empty()) return std::nullopt;
  return AssetURI({.id = item().parent.id, .is_folder = true});
}

std::string BoxAssetMetadata::GetPath() const {
  std::string path;
  const auto& ancestors = item().path_collection;
  // Entry 0 is the root, which the path leaves out: "All Files", "Team", "Reports" gives
  // "/Team/Reports". With the root alone, or no ancestors, the loop does not run and the path is
  // empty.
  for (std::size_t i = 1; i < ancestors.size(); ++i) path.append("/").append(ancestors[i].name);
  return path;
}

std::optional<ContentHash> BoxAssetMetadata::GetContentHash() const {
  if (item().type != "file") return std::nullopt;
  return ContentHashFromHex(ContentHashKind::Sha1, item().sha1);
}

// With 1000 children listed and more to come, index 999 is answered without a request and index
// 1000 fetches the next page. Success without a child means that the index lies past the end of
// the folder.
ChildResult BoxAssetMetadata::GetChild(std::uint32_t index, const AuthInfoPtr& auth, bool) {
  if (!item().is_folder()) return {StorageResult::Failure};

  // A child from a page already listed gets this object's creation time; only a fetch made during
  // this call moves the stamp to the current time.
  std::uint32_t listed_at = creation_time();
  // A page may be short, even empty, and yet not be the last.
  while (NeedsPage(index)) {
    if (!auth) return {StorageResult::Unauthorized};
    if (const auto result = FetchPage(auth); result != StorageResult::Success) return {result};
    listed_at = GetCurrentTime();
  }

  const std::vector<BoxMetaData>& children = shared_->listing.children;
  if (index >= children.size()) return {StorageResult::Success};
  auto child = std::make_shared<BoxAssetMetadata>(children[index]);
  child->MarkAsListed(listed_at);
  return {StorageResult::Success, std::move(child)};
}

// The separate flag is needed because an empty marker stands both for "not started" and for
// "finished". Without it, an empty folder would be fetched again on each call.
bool BoxAssetMetadata::NeedsPage(std::uint32_t index) const {
  const Listing& listing = shared_->listing;
  return index >= listing.children.size() && !listing.is_complete;
}

StorageResult BoxAssetMetadata::FetchPage(const AuthInfoPtr& auth) {
  Listing& listing = shared_->listing;
  const auto page = FetchFolderItems(auth, item().id, listing.next_marker);
  if (!page) return StorageResult::Failure;
  // A failed fetch leaves the marker and the children as they were, so the next GetChild asks for
  // the same page again.
  if (page->status != http::kOk) return MapBoxStatus(page->status);

  // Box sends no more entries than the limit, and each entry takes this folder's whole path along
  // below: a longer page would cost as many times a real one. The guard takes each marker as if
  // it were the address of its page.
  std::vector<BoxMetaData>& entries = page->payload.entries;
  const std::string& next_marker = page->payload.next_marker;
  if (std::cmp_greater(entries.size(), kBoxPageLimit)) return StorageResult::Failure;
  if (!listing.pages.Admit(listing.next_marker, next_marker, entries, &BoxMetaData::id)) {
    return StorageResult::Failure;
  }

  // A child's path is this folder's ancestors and then the folder: for "Reports" below "All Files"
  // and "Team", its children get all three. Entries that bring a path of their own keep it.
  std::vector<BoxMiniItem> path = item().path_collection;
  path.push_back(MiniItemOf(item()));
  for (BoxMetaData& entry : entries) {
    if (entry.path_collection.empty()) entry.path_collection = path;
  }
  // The marker may move on only after the guard has run, which needs the old one as the address of
  // the page just read.
  listing.next_marker = next_marker;
  listing.is_complete = next_marker.empty();
  std::ranges::move(entries, std::back_inserter(listing.children));
  return StorageResult::Success;
}

}  // namespace cirrolink
