// The table "Win": the operating system's windows behind the host's.

#pragma once

#include "velmora/documents.h"

namespace velmora {

struct WinTable {
  // Null when the handle stands for no window.
  NativeWindow (*GetNativeWindow)(ParentHandle handle);
  // The application's main window.
  NativeWindow (*GetAppNativeWindow)();
};

}  // namespace velmora
