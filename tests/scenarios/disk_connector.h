// A connector for tests, under the key "disk", whose service is a DiskService in the same process.
// It behaves as the real connectors do where the file system can tell: tokens that expire and are
// refreshed, a 401 that signs the account out, listings in pages linked one to the next (as
// OneDrive's are), version tags that move with every change, and conditional uploads.

#pragma once

#include <memory>

#include "core/storage/storage_base.h"
#include "standin/host/host.h"
#include "tests/scenarios/disk_service.h"

namespace cirrolink::scenarios {

inline constexpr char kDiskKey[] = "disk";

// `service` must outlive the connector.
std::unique_ptr<TPStorageBase> MakeDiskConnector(DiskService& service);

// Loads the plug-in that is linked into the program, adds the disk connector to its registry, and
// initialises it. Throws when that fails.
void StartWithDiskConnector(standin::Host& host, DiskService& service);

}  // namespace cirrolink::scenarios
