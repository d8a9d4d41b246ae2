// Box and OneDrive give every account the same root folder, known by one fixed id.

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/storage/storage_base.h"

namespace cirrolink {

inline constexpr char kBoxRootId[] = "0";
inline constexpr char kOneDriveRootId[] = "root";

// A connector whose root is the folder `root_id`: no parent, no name, no drive id. Addresses are
// read with the base's MakeAssetUri, and IsRootUri compares with this root.
class FixedRootStorage : public TPStorageBase {
 public:
  FixedRootStorage(std::unique_ptr<const TPStorageConstants> constants, std::string root_id);

  std::optional<AssetURI> GetRootUri(const AuthInfoPtr& auth) override;

 private:
  AssetURI root_;
};

}  // namespace cirrolink
