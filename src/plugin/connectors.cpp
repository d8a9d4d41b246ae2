#include "plugin/connectors.h"

#include <memory>

#include "connectors/box/box_storage.h"
#include "core/storage/registry.h"

namespace cirrolink {

void FillStorageRegistry() { AddStorage(std::make_unique<BoxStorageImpl>()); }

}  // namespace cirrolink
