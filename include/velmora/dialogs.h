// The table "UITCORE": the host's dialog manager.

#pragma once

#include "velmora/types.h"

namespace velmora {

struct UITCORETable {
  // The module whose resources the manager looks in.
  ModuleHandle (*GetResourceContext)();
  void (*SetResourceContext)(ModuleHandle module);
};

}  // namespace velmora
