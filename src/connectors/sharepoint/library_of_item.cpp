#include "connectors/sharepoint/library_of_item.h"

#include "core/accounts/account_manager.h"

namespace cirrolink {

bool IsDriveId(std::string_view id) { return id.starts_with("b!") || id.starts_with("s!"); }

LibraryOfItem LibraryOfItem::Find(const AuthInfoPtr& auth, const AssetURI& uri) {
  const std::string& parent = uri.GetParentId();
  LibraryOfItem library = {.drive_id = uri.GetDriveId()};
  if (library.drive_id.empty() && IsDriveId(parent)) {
    library.drive_id = parent;
  } else if (library.drive_id.empty()) {
    const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(auth);
    if (account && account->site) {
      library.drive_id = account->site->drive_id;
      if (parent == "root") library.folder_path = account->site->relative_path;
    }
  }
  library.at_root = !library.drive_id.empty() && (parent == library.drive_id || parent == "root");
  return library;
}

}  // namespace cirrolink
