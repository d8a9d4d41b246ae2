#include "filesystem/browse.h"

#include "core/accounts/account_manager.h"
#include "filesystem/file_errors.h"
#include "filesystem/path_metadata.h"
#include "filesystem/storage_path.h"
#include "host/application.h"
#include "host/tables.h"
#include "host/text.h"

namespace cirrolink {

using velmora::ErrorCode;
using velmora::FileSysIterator;
using velmora::HostItemPropsRecord;
using velmora::HostPath;
using velmora::kErrorUnspecified;
using velmora::kNoError;

namespace {

struct FolderIterator {
  AssetMetadataPtr listing;
  TPStoragePathname folder;
  std::uint32_t position = 0;
};

using IteratorHandle = HandleTo<FileSysIterator, FolderIterator>;

// Tells the account where the listing stands, for a host that asks whether a page is left.
void RecordListingPage(const FolderIterator& iterator) {
  if (!host::IsMetadataCacheEnabled()) return;
  const TPPathData& folder = *iterator.folder;
  GetAccountManager().SetListingPage(folder.auth(), folder.uri.GetId(), iterator.listing);
}

FolderIterator StartFolderListing(const TPStoragePathname& folder) {
  TPStorageAccountManager& accounts = GetAccountManager();
  const AuthInfoPtr auth = folder->auth();
  if (host::IsMetadataCacheEnabled() &&
      accounts.GetListingState(auth).listed_folder != folder->uri.GetId()) {
    accounts.RestartPaging(auth);
  }

  const auto [result, listing] = GetAssetMetadataForPath(*folder, MetadataFetch::kListing);
  if (!listing) host::RaiseHostError(MapListingError(result));
  if (DescribesItem(listing) && !listing->GetItemProps().is_folder) {
    host::RaiseHostError(velmora::kFileErrorNotAFolder);
  }

  FolderIterator iterator = {listing, folder};
  RecordListingPage(iterator);
  return iterator;
}

// Every connector fetches the further pages inside the listing, as a host may never ask for them.
bool NextFolderListingItem(FolderIterator& iterator, HostItemPropsRecord* props, HostPath* child) {
  const TPPathData& folder = *iterator.folder;
  const auto [result, metadata] =
      iterator.listing->GetChild(iterator.position, folder.auth(), /*fetch_next=*/true);
  if (result != StorageResult::Success) host::RaiseHostError(MapListingError(result));
  if (!metadata) {
    // No page is left for a host that asks.
    RecordListingPage(iterator);
    return false;
  }

  ++iterator.position;
  if (props) *props = metadata->GetItemProps();
  if (child) {
    const TPStoragePathname path = MakePathInAccount(folder, metadata->GetUri());
    path->keptMetadata = metadata;
    *child = ToHostPath(path);
  }
  return true;
}

}  // namespace

ErrorCode GetItemProperties(HostPath path, HostItemPropsRecord* props) {
  if (!props) return kErrorUnspecified;
  const auto [result, metadata] = GetAssetMetadataForPath(*PathHandle::Get(path));
  switch (result) {
    case StorageResult::Success:
      *props = metadata->GetItemProps();
      return kNoError;
    case StorageResult::NotFound:
      props->exists = false;
      return kNoError;
    case StorageResult::HostStatus1800:
    case StorageResult::Unauthorized:
      props->exists = false;
      return kPropertiesForbidden;
    default:
      return kErrorUnspecified;
  }
}

ErrorCode GetItemPropertiesAsCabinet(HostPath path, velmora::HostCabinet cabinet) {
  HostItemPropsRecord props;
  if (const ErrorCode error = GetItemProperties(path, &props)) return error;
  return host::QBExtra().ItemPropsToCabinet(cabinet, &props);
}

ErrorCode GetFileNameText(HostPath path, velmora::HostText name) {
  if (!name) return kErrorUnspecified;
  host::TextView(name).Assign(NameOfItem(*PathHandle::Get(path)));
  return kNoError;
}

ErrorCode GetFileName(HostPath path, char* buffer, std::int32_t buffer_size) {
  if (!buffer || buffer_size < 1) return kErrorUnspecified;
  const std::string name = NameOfItem(*PathHandle::Get(path));
  if (!name.empty()) buffer[name.copy(buffer, static_cast<std::size_t>(buffer_size - 1))] = '\0';
  return kNoError;
}

HostPath GetParentPath(HostPath path) { return ToHostPath(ParentOfItem(*PathHandle::Get(path))); }

FileSysIterator BeginFolderEnumeration(HostPath folder, HostItemPropsRecord* props,
                                       HostPath* child) {
  if (!folder) return nullptr;
  FolderIterator iterator = StartFolderListing(PathHandle::Get(folder));
  NextFolderListingItem(iterator, props, child);
  return IteratorHandle::Make(std::move(iterator));
}

bool ContinueFolderEnumeration(FileSysIterator iterator, HostItemPropsRecord* props,
                               HostPath* child) {
  return iterator && NextFolderListingItem(IteratorHandle::Get(iterator), props, child);
}

void EndFolderEnumeration(FileSysIterator iterator) noexcept { IteratorHandle::Dispose(iterator); }

}  // namespace cirrolink
