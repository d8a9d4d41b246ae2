// Finds a resource of a loaded Windows module (see resources.h). For Windows code on either side.

#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>
#include <string_view>

#include "velmora/types.h"

namespace velmora {

// The bytes stay valid while the module is loaded. Letter case does not matter in either name.
inline std::optional<std::string_view> FindWindowsResource(ModuleHandle module, const char* type,
                                                           const char* name) {
  const auto handle = static_cast<HMODULE>(module);
  HRSRC found = handle ? FindResourceA(handle, name, type) : nullptr;
  HGLOBAL loaded = found ? LoadResource(handle, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return std::nullopt;
  return std::string_view(static_cast<const char*>(bytes), SizeofResource(handle, found));
}

}  // namespace velmora
