/*
 * Decides whether the metadata a path keeps will do, and otherwise asks the path's connector and
 * sorts out what to keep. The name and parent look-ups try the URI first and fall back on the same
 * fetch. With the host's metadata cache on, listings also depend on paging state that the account
 * manager holds for the account.
 */
#include "filesystem/path_metadata.h"

#include "core/accounts/account_manager.h"
#include "host/application.h"

namespace cirrolink {
namespace {

bool CanReuseMetadata(const TPPathData& path, MetadataFetch fetch) {
  const AssetMetadataPtr& kept = path.keptMetadata;
  if (!kept) return false;
  if (fetch == MetadataFetch::kIfMissing) return true;
  // Age is checked for both remaining modes. A listing is reused only if it is the very object
  // fetched last as one, and only with the cache off, since with it on a repeated request may mean
  // the next page.
  if (kept->IsStale()) return false;
  // Metadata that was fetched without the children would pass for an empty folder.
  return fetch == MetadataFetch::kIfStale ||
         (kept == path.lastListing.lock() && !host::IsMetadataCacheEnabled());
}

MetadataResult FetchMetadata(const TPPathData& path, bool want_listing) {
  TPStorageBase* connector = path.connector();
  if (!connector) return {StorageResult::NotFound};
  const AuthInfoPtr auth = path.auth();
  if (!auth || (connector->constants().UsesOAuthSignIn() && auth->IsEmpty())) {
    return {StorageResult::HostStatus1800};
  }

  TPStorageAccountManager& accounts = GetAccountManager();
  const bool cache_on = host::IsMetadataCacheEnabled();
  const AccountListingState paging =
      cache_on && want_listing ? accounts.GetListingState(auth) : AccountListingState();
  // An account without a listing in progress has an empty next page URL, and so starts afresh.
  const bool is_next_page = !paging.next_page_url.empty();

  AssetMetadataPtr metadata = is_next_page ? paging.listing : nullptr;
  const StorageResult result = connector->GetMetadata(auth, path.uri, metadata, want_listing);
  if (result != StorageResult::Success) return {result};
  if (!metadata) return {StorageResult::Failure};
  // The host would ask for that page for ever.
  if (is_next_page && metadata->GetNextPageUrl() == paging.next_page_url) {
    return {StorageResult::Failure};
  }

  // A later page doesn't replace the shared metadata that the first page set.
  if (cache_on && !is_next_page) accounts.SetAccountShared(auth, metadata);
  return {StorageResult::Success, metadata};
}

}  // namespace

MetadataResult GetAssetMetadataForPath(TPPathData& path, MetadataFetch fetch) {
  if (CanReuseMetadata(path, fetch)) return {StorageResult::Success, path.keptMetadata};

  const bool want_listing = fetch == MetadataFetch::kListing;
  MetadataResult fetched = FetchMetadata(path, want_listing);
  // A failed listing has null metadata, so this also forgets the previous listing.
  if (want_listing) path.lastListing = fetched.metadata;

  // Three outcomes: metadata that describes the item is kept, a bare page leaves the kept metadata
  // alone, and anything else clears it, so that the next call asks again.
  if (DescribesItem(fetched.metadata)) {
    path.keptMetadata = fetched.metadata;
  } else if (const bool is_bare_page = want_listing && fetched.metadata; !is_bare_page) {
    path.keptMetadata = nullptr;
  }
  return fetched;
}

bool DescribesItem(const AssetMetadataPtr& metadata) {
  return metadata && metadata->GetItemProps().exists;
}

std::string NameOfItem(TPPathData& path) {
  if (path.uri.HasName()) return path.uri.GetName();
  const AssetMetadataPtr metadata = GetAssetMetadataForPath(path).metadata;
  return metadata ? metadata->GetItemName() : "";
}

TPStoragePathname ParentOfItem(TPPathData& path) {
  TPStorageBase* connector = path.connector();
  // A root is ruled out first, before its URI or metadata is asked for a parent.
  if (!connector || connector->IsRootUri(path.auth(), path.uri)) return nullptr;
  if (auto parent = path.uri.GetParent()) return MakePathInAccount(path, std::move(parent));
  const AssetMetadataPtr metadata = GetAssetMetadataForPath(path).metadata;
  return metadata ? MakePathInAccount(path, metadata->GetParentUri()) : nullptr;
}

}  // namespace cirrolink
