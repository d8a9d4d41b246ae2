#include "connectors/common/fixed_root.h"

#include <utility>

namespace cirrolink {

FixedRootStorage::FixedRootStorage(std::unique_ptr<const TPStorageConstants> constants,
                                   std::string root_id)
    : TPStorageBase(std::move(constants)), root_({.id = std::move(root_id), .is_folder = true}) {}

std::optional<AssetURI> FixedRootStorage::GetRootUri(const AuthInfoPtr&) { return root_; }

}  // namespace cirrolink
