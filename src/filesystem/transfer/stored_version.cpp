#include "filesystem/transfer/stored_version.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/content_hash.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

// The items of that name in the folder. May raise.
std::vector<AssetURI> ChildrenNamed(TPStorageBase& connector, const AuthInfoPtr& auth,
                                    const AssetURI& folder, const std::string& name) {
  AssetMetadataPtr listing;
  if (connector.GetMetadata(auth, folder, listing, /*want_listing=*/true) !=
          StorageResult::Success ||
      !listing) {
    return {};
  }
  std::vector<AssetURI> named;
  for (std::uint32_t index = 0;; ++index) {
    const ChildResult child = listing->GetChild(index, auth, /*fetch_next=*/true);
    if (child.result != StorageResult::Success || !child.metadata) break;
    if (child.metadata->GetItemName() == name) named.push_back(child.metadata->GetUri());
  }
  return named;
}

// The item as the service describes it now, when its content is `file`'s. `file_hash` keeps the
// file's hash once it is computed. May raise.
AssetMetadataPtr IfItHolds(TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri,
                           host::FileView file, std::optional<ContentHash>& file_hash) {
  AssetMetadataPtr current;
  if (connector.GetMetadata(auth, uri, current, /*want_listing=*/false) != StorageResult::Success ||
      !current || !current->GetItemProps().exists) {
    return nullptr;
  }
  const std::optional<ContentHash> stated = current->GetContentHash();
  if (!stated) return nullptr;
  if (!file_hash || file_hash->kind != stated->kind) file_hash = HashFile(file, stated->kind);
  return *file_hash == *stated ? current : nullptr;
}

}  // namespace

AssetMetadataPtr FindStoredVersion(TPStorageBase& connector, const AuthInfoPtr& auth,
                                   const AssetURI& uri, host::FileView file) {
  AssetMetadataPtr stored;
  host::Attempt([&] {
    std::optional<ContentHash> file_hash;
    if (!uri.GetId().empty()) {
      stored = IfItHolds(connector, auth, uri, file, file_hash);
      return;
    }
    const std::optional<IDBasedAssetURI> folder = uri.GetParent();
    if (!folder || !uri.HasName()) return;
    for (const AssetURI& named : ChildrenNamed(connector, auth, *folder, uri.GetName())) {
      stored = IfItHolds(connector, auth, named, file, file_hash);
      if (stored) return;
    }
  });
  return stored;
}

}  // namespace cirrolink
