// The process-wide table of connectors. It is filled at initialisation and emptied at unload; a
// connector that the host has switched off stays in it.

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/storage_base.h"

namespace cirrolink {

// Raises when the connector's key is taken.
TPStorageBase& AddStorage(std::unique_ptr<TPStorageBase> connector);

// Null when no connector has exactly this key.
TPStorageBase* FindStorage(std::string_view connector_key);

// In byte order.
std::vector<std::string> GetStorageKeys();

void DeleteStorageRegistry();

}  // namespace cirrolink
