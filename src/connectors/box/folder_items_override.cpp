#include "connectors/box/folder_items_override.h"

namespace cirrolink {

FolderItemsOverride& GetFolderItemsResponseOverride() {
  static FolderItemsOverride override_state;
  return override_state;
}

}  // namespace cirrolink
