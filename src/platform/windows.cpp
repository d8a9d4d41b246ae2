#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "velmora/windows_resources.h"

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

std::optional<std::wstring> ToWide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                       static_cast<int>(utf8.size()), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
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
  return velmora::FindWindowsResource(module, type, name);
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

NativeWindow FocusedWindow() { return GetFocus(); }

void SetFocusedWindow(NativeWindow window) { SetFocus(static_cast<HWND>(window)); }

NativeWindow FindTopLevelWindow(const char* class_name) { return FindWindowA(class_name, nullptr); }

void* WindowProperty(NativeWindow window, const char* name) {
  const std::optional<std::wstring> wide = ToWide(name);
  return window && wide ? GetPropW(static_cast<HWND>(window), wide->c_str()) : nullptr;
}

bool SetWindowProperty(NativeWindow window, const char* name, void* value) {
  const std::optional<std::wstring> wide = ToWide(name);
  // Null stays on the window under the name, and reads as no value.
  return window && wide && SetPropW(static_cast<HWND>(window), wide->c_str(), value) != FALSE;
}

std::optional<WindowRect> WindowBounds(NativeWindow window) {
  RECT rect;
  if (!window || !GetWindowRect(static_cast<HWND>(window), &rect)) return std::nullopt;
  return WindowRect{rect.left, rect.top, rect.right, rect.bottom};
}

bool MoveWindowTo(NativeWindow window, const WindowRect& bounds) {
  return window && MoveWindow(static_cast<HWND>(window), bounds.left, bounds.top,
                              bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
}

bool AtomExists(const char* name) {
  const std::optional<std::wstring> wide = ToWide(name);
  return wide && !wide->empty() && (FindAtomW(wide->c_str()) || GlobalFindAtomW(wide->c_str()));
}

std::uint32_t TickCount() { return GetTickCount(); }

std::optional<std::string> FormatCurrency(std::uint32_t locale_id, std::string_view number) {
  const std::optional<std::wstring> wide = ToWide(number);
  if (!wide || wide->empty()) return std::nullopt;

  // Both sizes count the closing zero.
  const int size = GetCurrencyFormatW(locale_id, 0, wide->c_str(), nullptr, nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring formatted(size, L'\0');
  const int written =
      GetCurrencyFormatW(locale_id, 0, wide->c_str(), nullptr, formatted.data(), size);
  if (written <= 0) return std::nullopt;
  formatted.resize(written - 1);
  return ToUtf8(formatted);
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
