#include "plugin/connectors.h"

#include <memory>

#include "connectors/googledrive/gdrive_storage.h"
#include "core/storage/registry.h"

namespace cirrolink {

void FillStorageRegistry() { AddStorage(std::make_unique<GDriveStorageImpl>()); }

}  // namespace cirrolink
