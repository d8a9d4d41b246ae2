// The page of folder entries that the automation harness has Box answer in place of the service.

#pragma once

#include <string>

#include "web/http_status.h"

namespace cirrolink {

struct FolderItemsOverride {
  std::string body;
  http::Status status = http::kNotSent;
  bool active = false;  // Once set, for as long as the module is loaded.
};

FolderItemsOverride& GetFolderItemsResponseOverride();

}  // namespace cirrolink
