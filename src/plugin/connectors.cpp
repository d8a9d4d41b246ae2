#include "plugin/connectors.h"

#include <memory>

#include "connectors/sharepoint/sharepoint_storage.h"
#include "core/storage/registry.h"

namespace cirrolink {

void FillStorageRegistry() { AddStorage(std::make_unique<SharePointStorageImpl>()); }

}  // namespace cirrolink
