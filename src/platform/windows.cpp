/*
 * Wraps the Win32 calls for modules, time, windows, atoms, currency text and hashing behind the
 * program's own types. Where a wide call is used, ToWide and ToUtf8 convert between it and the
 * UTF-8 of the callers. Digest differs from the rest in that it holds CNG handles between calls,
 * throws on failure, and takes bytes through Update until its single Finish. NOMINMAX keeps
 * windows.h from defining min and max as macros, which would break std::min and
 * numeric_limits::max below.
 */
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/platform.h"
#include "velmora/windows_resources.h"

namespace cirrolink::platform {
namespace {

std::optional<std::string> ToUtf8(std::wstring_view wide) {
  // WideCharToMultiByte fails on a length of zero, so empty text is answered here and stays
  // distinct from a failed conversion.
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
  // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail here instead of turning into replacement
  // characters. The second call can omit the flag, since the same bytes have passed by then.
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                       static_cast<int>(utf8.size()), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

}  // namespace

std::optional<std::string> ModuleFileName(velmora::ModuleHandle module) {
  // Windows would take a null handle to mean the program's executable, so null is refused first.
  if (!module) return std::nullopt;
  // The answer is cut short, without an error on every system, when it does not fit.
  for (std::vector<wchar_t> name(MAX_PATH);; name.resize(name.size() * 2)) {
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(module), name.data(), name.size());
    if (length == 0) return std::nullopt;
    // A length equal to the buffer's means the name was cut, so only a smaller one is accepted. A
    // path of 300 characters overfills the first 260, then fits once the buffer has grown to 520.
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
  // Microsoft's function takes the result first and returns an error number, zero on success.
  // Times far before 1970 or after the year 3000 give nullopt.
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

// Milliseconds since the system started, wrapping to zero after about 49.7 days. Unsigned
// subtraction still measures across the wrap: 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms.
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
  // The closing zero is dropped: "$1.00" is written as 6 characters and kept as 5.
  formatted.resize(written - 1);
  return ToUtf8(formatted);
}

struct Digest::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::vector<UCHAR> object;  // The hash's own memory, which CNG leaves to its caller.
  DWORD length = 0;

  // The hash goes before its provider, and both before object, because members are destroyed only
  // after this body has run. Null handles are skipped, so a half-built state can be destroyed too.
  ~State() {
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

namespace {

void Check(NTSTATUS status, const char* what) {
  if (status == static_cast<NTSTATUS>(0xC0000017L)) throw std::bad_alloc();  // STATUS_NO_MEMORY
  if (!BCRYPT_SUCCESS(status)) throw std::runtime_error(what);
}

DWORD DwordProperty(BCRYPT_HANDLE handle, LPCWSTR name) {
  DWORD value = 0;
  ULONG written = 0;
  Check(
      BCryptGetProperty(handle, name, reinterpret_cast<PUCHAR>(&value), sizeof value, &written, 0),
      "the digest cannot be started");
  return value;
}

}  // namespace

// The state is owned before the first call that can throw, so a failure part-way still closes what
// was opened. The object's size must be known before BCryptCreateHash, which works in that buffer
// while the hash lives.
Digest::Digest(DigestAlgorithm algorithm) : state_(std::make_unique<State>()) {
  const LPCWSTR name =
      algorithm == DigestAlgorithm::Sha1 ? BCRYPT_SHA1_ALGORITHM : BCRYPT_MD5_ALGORITHM;
  Check(BCryptOpenAlgorithmProvider(&state_->algorithm, name, nullptr, 0),
        "the digest cannot be started");
  state_->object.resize(DwordProperty(state_->algorithm, BCRYPT_OBJECT_LENGTH));
  state_->length = DwordProperty(state_->algorithm, BCRYPT_HASH_LENGTH);
  Check(BCryptCreateHash(state_->algorithm, &state_->hash, state_->object.data(),
                         static_cast<ULONG>(state_->object.size()), nullptr, 0, 0),
        "the digest cannot be started");
}

Digest::~Digest() = default;
Digest::Digest(Digest&& other) noexcept = default;
Digest& Digest::operator=(Digest&& other) noexcept = default;

void Digest::Update(std::string_view bytes) {
  if (!state_) throw std::logic_error("the digest is finished");
  // CNG takes at most 4 GiB less a byte at a time.
  constexpr std::size_t kMost = std::numeric_limits<ULONG>::max();
  // The test comes last, so empty input still makes one call, of zero bytes. 5 GiB goes as
  // 4294967295 bytes and then 1073741825.
  do {
    const std::size_t count = std::min(bytes.size(), kMost);
    Check(BCryptHashData(state_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                         static_cast<ULONG>(count), 0),
          "the digest cannot take more bytes");
    bytes.remove_prefix(count);
  } while (!bytes.empty());
}

std::string Digest::Finish() {
  if (!state_) throw std::logic_error("the digest is finished");
  // Taking the state out first ends the digest even if the call below throws. The result is raw
  // bytes, 20 for SHA-1 and 16 for MD5, not hex text.
  const std::unique_ptr<State> state = std::move(state_);
  std::string digest(state->length, '\0');
  Check(BCryptFinishHash(state->hash, reinterpret_cast<PUCHAR>(digest.data()), state->length, 0),
        "the digest cannot be finished");
  return digest;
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
