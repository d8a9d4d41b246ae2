// Everything that the plug-in asks of the operating system. posix.cpp and windows.cpp each
// implement it; no other file knows which system it is built for.

#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/types.h"

#ifdef _WIN32
#define CIRROLINK_EXPORT extern "C" __declspec(dllexport)
#else
#define CIRROLINK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace cirrolink::platform {

// Modules

velmora::ModuleHandle OwnModule();
void SetOwnModule(velmora::ModuleHandle module);

std::optional<std::string> ModuleFileName(velmora::ModuleHandle module);

// The bytes of a resource, valid while the module is loaded. As on Windows, the letter case of
// `type` and `name` does not matter.
std::optional<std::string_view> FindModuleResource(velmora::ModuleHandle module, const char* type,
                                                   const char* name);

// Time

// Seconds since 1970-01-01 00:00 UTC.
std::int64_t Now();

// Holds Now() at `time`; with nothing, the system's clock counts again.
void SetClock(std::optional<std::int64_t> time);

std::optional<std::tm> ToLocalTime(std::int64_t time);
std::optional<std::tm> ToUtcTime(std::int64_t time);

// Windows of the user interface. Null stands for none; a system without windows has none.

using NativeWindow = void*;

NativeWindow FocusedWindow();
void SetFocusedWindow(NativeWindow window);
// The first top-level window of that class.
NativeWindow FindTopLevelWindow(const char* class_name);

// A named value that some program has put on a window; null when there is none.
void* WindowProperty(NativeWindow window, const char* name);
// Null takes the value off again. False when the window has no room for it, or is none.
bool SetWindowProperty(NativeWindow window, const char* name, void* value);

// A window's rectangle on the screen, in pixels, right and bottom outside it.
struct WindowRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const WindowRect&) const = default;
};
std::optional<WindowRect> WindowBounds(NativeWindow window);
// Moves and sizes the window, and redraws it.
bool MoveWindowTo(NativeWindow window, const WindowRect& bounds);

// Whether an atom of that name exists, in this process's table or in the system's.
bool AtomExists(const char* name);

// Milliseconds since the system started, wrapping after 49.7 days.
std::uint32_t TickCount();

// Currency

// A decimal number ("-1234.5") as the locale with that Windows locale id writes an amount of its
// currency, in UTF-8; 0 is the user's locale. Nothing when the number or the locale will not do.
std::optional<std::string> FormatCurrency(std::uint32_t locale_id, std::string_view number);

// Digests

enum class DigestAlgorithm { Sha1, Md5 };

// A digest of bytes given in pieces, from the system's cryptography. Throws std::bad_alloc when the
// system has no room for one, and std::runtime_error when it will not compute it.
class Digest {
 public:
  explicit Digest(DigestAlgorithm algorithm);
  ~Digest();
  Digest(Digest&& other) noexcept;
  Digest& operator=(Digest&& other) noexcept;

  void Update(std::string_view bytes);
  // The raw digest: 20 bytes for SHA-1, 16 for MD5. It ends the digest: call it once, after the
  // last Update.
  std::string Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace cirrolink::platform
