/*
 * Finds out whether the service holds the content of an upload whose outcome is unknown, by the
 * content hashes that it states. Both searches go through FindHolding, which reads an item with an
 * id directly and otherwise tries the files of its name in the folder. FindStoredVersion has the
 * file at hand and hashes it only when there is something to compare; HashUnconfirmedUpload hashes
 * ahead, so that FindUnconfirmedUpload can search in a later save, when the file may have changed.
 */
#include "filesystem/transfer/stored_version.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/protected.h"

namespace cirrolink {
namespace {

// Whether the content of the item is the one sought, from the hash that the service states for it.
using ContentTest = std::function<bool(const ContentHash& stated)>;

// The items of that name in the folder; nothing when the folder cannot be listed. May raise.
std::optional<std::vector<AssetURI>> ChildrenNamed(TPStorageBase& connector,
                                                   const AuthInfoPtr& auth, const AssetURI& folder,
                                                   const std::string& name) {
  AssetMetadataPtr listing;
  if (connector.GetMetadata(auth, folder, listing, /*want_listing=*/true) !=
          StorageResult::Success ||
      !listing) {
    return std::nullopt;
  }
  std::vector<AssetURI> named;
  for (std::uint32_t index = 0;; ++index) {
    const ChildResult child = listing->GetChild(index, auth, /*fetch_next=*/true);
    // A list cut short could lack the very item sought and pass for a clear no, so it is dropped
    // whole.
    if (child.result != StorageResult::Success) return std::nullopt;
    if (!child.metadata) break;  // Past the last child.
    // The search goes on after a match, since a folder may hold several items of one name.
    if (child.metadata->GetItemName() == name) named.push_back(child.metadata->GetUri());
  }
  return named;
}

// The item as the service describes it now, when its content passes the test. May raise.
StoredVersion IfItHolds(TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri,
                        const ContentTest& holds) {
  AssetMetadataPtr current;
  const StorageResult result = connector.GetMetadata(auth, uri, current, /*want_listing=*/false);
  // An item that is not there is an answer too: nothing was stored, and the caller need not keep
  // the upload as unconfirmed.
  if (result == StorageResult::NotFound) return {.told = true};
  if (result != StorageResult::Success || !current) return {};
  if (!current->GetItemProps().exists) return {.told = true};
  const std::optional<ContentHash> stated = current->GetContentHash();
  // Without a hash there is nothing to compare, so the question stays open.
  if (!stated) return {};
  return {.metadata = holds(*stated) ? current : nullptr, .told = true};
}

// The item, or the first file of its name in its folder, whose content passes the test.
StoredVersion FindHolding(TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri,
                          const ContentTest& holds) {
  StoredVersion found;
  host::Attempt([&] {
    if (!uri.GetId().empty()) {
      found = IfItHolds(connector, auth, uri, holds);
      return;
    }
    const std::optional<IDBasedAssetURI> folder = uri.GetParent();
    // With no folder or no name there is nowhere to look, and the result stays "not told".
    if (!folder || !uri.HasName()) return;
    const auto named = ChildrenNamed(connector, auth, *folder, uri.GetName());
    if (!named) return;
    // Holds for an empty list as well: the folder was read and has no such file.
    found.told = true;
    for (const AssetURI& each : *named) {
      const StoredVersion version = IfItHolds(connector, auth, each, holds);
      if (version.metadata) {
        found = version;
        return;
      }
      // One item that gives no answer leaves a search without a match open: true, false, true ends
      // as false. A later match still counts, as it replaces `found` whole.
      found.told = found.told && version.told;
    }
  });
  return found;
}

}  // namespace

StoredVersion FindStoredVersion(TPStorageBase& connector, const AuthInfoPtr& auth,
                                const AssetURI& uri, host::FileView file) {
  std::optional<ContentHash> file_hash;
  return FindHolding(connector, auth, uri, [&](const ContentHash& stated) {
    // Kept between calls, so several files of one name cost a single pass while the service states
    // the same kind of hash.
    if (!file_hash || file_hash->kind != stated.kind) file_hash = HashFile(file, stated.kind);
    return *file_hash == stated;
  });
}

std::vector<ContentHash> HashUnconfirmedUpload(host::FileView file) {
  constexpr std::array kKinds = {ContentHashKind::QuickXor, ContentHashKind::Sha1,
                                 ContentHashKind::Md5};
  std::vector<ContentHasher> hashers;
  hashers.reserve(kKinds.size());
  for (const ContentHashKind kind : kKinds) hashers.emplace_back(kind);
  // Each block goes to all hashers at once, so the three kinds need only one reading of the file.
  host::ForEachBlock(file, [&](std::string_view block) {
    for (ContentHasher& hasher : hashers) hasher.Update(block);
  });
  std::vector<ContentHash> hashes;
  hashes.reserve(hashers.size());
  for (ContentHasher& hasher : hashers) hashes.push_back(hasher.Finish());
  return hashes;
}

AssetMetadataPtr FindUnconfirmedUpload(TPStorageBase& connector, const AuthInfoPtr& auth,
                                       const AssetURI& uri,
                                       const std::vector<ContentHash>& hashes) {
  // With no unconfirmed upload to look for, a save is spared the requests.
  if (hashes.empty()) return nullptr;
  return FindHolding(connector, auth, uri,
                     [&](const ContentHash& stated) {
                       // The hashes may stem from several earlier saves; a match with any one is
                       // enough.
                       return std::ranges::find(hashes, stated) != hashes.end();
                     })
      .metadata;
}

}  // namespace cirrolink
