#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "platform/platform.h"

namespace cirrolink::platform {
namespace {

std::optional<std::string> ToUtf8(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  std::string utf8(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

}  // namespace

std::optional<std::string> ModuleFileName(velmora::ModuleHandle module) {
  if (!module) return std::nullopt;
  // The answer is cut short, without an error on every system, when it does not fit.
  for (std::vector<wchar_t> name(MAX_PATH);; name.resize(name.size() * 2)) {
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(module), name.data(), name.size());
    if (length == 0) return std::nullopt;
    if (length < name.size()) return ToUtf8({name.data(), length});
  }
}

std::optional<std::string_view> FindModuleResource(velmora::ModuleHandle module, const char* type,
                                                   const char* name) {
  const auto handle = static_cast<HMODULE>(module);
  HRSRC found = handle ? FindResourceA(handle, name, type) : nullptr;
  HGLOBAL loaded = found ? LoadResource(handle, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return std::nullopt;
  return std::string_view(static_cast<const char*>(bytes), SizeofResource(handle, found));
}

std::optional<std::tm> ToLocalTime(std::int64_t time) {
  const __time64_t seconds = time;
  std::tm parts;
  return _localtime64_s(&parts, &seconds) == 0 ? std::optional(parts) : std::nullopt;
}

std::optional<std::tm> ToUtcTime(std::int64_t time) {
  const __time64_t seconds = time;
  std::tm parts;
  return _gmtime64_s(&parts, &seconds) == 0 ? std::optional(parts) : std::nullopt;
}

}  // namespace cirrolink::platform

// The loader's handle serves until the host hands over its own in PlugInMain.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(module);
    cirrolink::platform::SetOwnModule(module);
  }
  return TRUE;
}
