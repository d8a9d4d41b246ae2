// The objects that the host holds as opaque handles: paths, open files and folder iterators.

#pragma once

#include <memory>
#include <utility>

#include "host/protected.h"

namespace cirrolink {

template <class Handle, class Object>
struct HandleTo {
  // The object lives until the host hands its handle to Dispose.
  static Handle Make(Object object) {
    return reinterpret_cast<Handle>(std::make_unique<Object>(std::move(object)).release());
  }

  // Raises kErrorUnspecified for a null handle.
  static Object& Get(Handle handle) {
    if (!handle) host::RaiseHostError(velmora::kErrorUnspecified);
    return *reinterpret_cast<Object*>(handle);
  }

  static void Dispose(Handle handle) {
    const std::unique_ptr<Object> object(reinterpret_cast<Object*>(handle));
  }
};

}  // namespace cirrolink
