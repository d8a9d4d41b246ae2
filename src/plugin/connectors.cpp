/*
 * Creates the storage object of each cloud service and hands its ownership to the registry.
 */
#include "plugin/connectors.h"

#include <memory>

#include "connectors/box/box_storage.h"
#include "connectors/googledrive/gdrive_storage.h"
#include "connectors/onedrive/business_storage.h"
#include "connectors/onedrive/onedrive_storage.h"
#include "connectors/sharepoint/sharepoint_storage.h"
#include "core/storage/registry.h"

namespace cirrolink {

// The order counts: registration with the host follows it and stops at the first connector
// refused.
void FillStorageRegistry() {
  AddStorage(std::make_unique<BoxStorageImpl>());
  AddStorage(std::make_unique<GDriveStorageImpl>());
  AddStorage(std::make_unique<OneDriveStorageImpl>());
  AddStorage(std::make_unique<OneDriveBusinessStorageImpl>());
  AddStorage(std::make_unique<SharePointStorageImpl>());
}

}  // namespace cirrolink
