// Where a save goes that must not replace the version which the service holds.

#pragma once

#include <optional>
#include <string_view>

#include "core/storage/storage_base.h"

namespace cirrolink {

// A new item beside `uri`, "Report (Ann's Conflicted Copy 2024-03-05 02.07.09 PM).pdf" for the file
// name "Report.pdf". Nothing for a root, or when the item's folder cannot be found. May raise.
//
// Most services replace an item of the same name, so no name is given out twice: when this second's
// is taken, the copy gets the next second's.
std::optional<AssetURI> NewConflictedCopyUri(TPStorageBase& connector, const AuthInfoPtr& auth,
                                             const AssetURI& uri, std::string_view file_name);

// At unload.
void ForgetConflictedCopyNames();

}  // namespace cirrolink
