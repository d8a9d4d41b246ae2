// The records through which the host's account screens and file browser reach each connector.

#pragma once

#include "core/storage/storage_base.h"
#include "velmora/types.h"

namespace cirrolink {

// Builds the connector's records and registers them for the file system of that name. What the
// host supports at this moment decides which callbacks they hold.
bool RegisterConnectorWithHost(const TPStorageBase& connector, velmora::Atom file_system);

// Every connector of the registry, in its order, up to the first that the host refuses.
bool RegisterConnectorsWithHost(velmora::Atom file_system);

// At unload. The host is not told.
void FreeHostConnectorRecords();

}  // namespace cirrolink
