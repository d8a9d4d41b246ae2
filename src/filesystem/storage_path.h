// The paths of "ConnectorsFS", and their text form.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/storage/storage_base.h"
#include "filesystem/handles.h"
#include "velmora/types.h"

namespace cirrolink {

// One item of one account. All copies of a path share this, so all of them follow a save that gives
// a new document its id or moves a document to its conflicted copy.
struct TPPathData {
  // Null for a key that is not registered, and for an account that is not signed in or must sign
  // in again.
  TPStorageBase* connector() const;
  AuthInfoPtr auth() const;

  AssetURI uri;
  const std::string accountId;
  const std::string connectorKey;

  // As last obtained, or null. Read it through GetAssetMetadataForPath.
  AssetMetadataPtr keptMetadata;
  // What was last fetched together with the item's children.
  std::weak_ptr<AssetMetadata> lastListing;
  std::optional<std::string> displayText;
};

using TPStoragePathname = std::shared_ptr<TPPathData>;

// A HostPath of this file system. `PathHandle::Get(host_path)` is the path behind it.
using PathHandle = HandleTo<velmora::HostPath, TPStoragePathname>;

// A new handle, which the host disposes of; null for no path.
velmora::HostPath ToHostPath(TPStoragePathname path);

TPStoragePathname MakeSharedPathData(std::string connector_key, std::string account_id,
                                     AssetURI uri);
// Another item of the same account; null without a URI.
TPStoragePathname MakePathInAccount(const TPPathData& path, std::optional<AssetURI> uri);
// A file that is to be created in the folder; null when there can be no such file.
TPStoragePathname MakeChildPathData(const TPPathData& folder, std::string_view name);

bool PathDataEquals(const TPPathData& a, const TPPathData& b);

// "/KEY/ACCOUNT ID/" and the URI's text, with a "\" before each "/" and "\" of the key and the id.
// Nothing when either of the two is empty.
std::optional<std::string> JoinStoragePath(const TPPathData& path);
// Null unless the text has that form and names a connector. The account need not be signed in.
TPStoragePathname ParseStoragePath(std::string_view text);

}  // namespace cirrolink
