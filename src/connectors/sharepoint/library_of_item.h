#pragma once

#include <string>

#include "core/storage/storage_base.h"

namespace cirrolink {

// The library of an item or of a new file, also when its URI has no drive id: a parent whose id is
// a drive id is the root of that drive, and otherwise the account's own library serves, with its
// folder under the parent "root".
struct LibraryOfItem {
  std::string drive_id;  // Empty when nothing tells.
  bool at_root = false;  // The parent is the library's root, or the folder below.
  std::string folder_path;

  static LibraryOfItem Find(const AuthInfoPtr& auth, const AssetURI& uri);
};

bool IsDriveId(std::string_view id);

}  // namespace cirrolink
