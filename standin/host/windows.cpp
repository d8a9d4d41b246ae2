/*
 * Implements the host's system layer on Win32: loading modules, finding their symbols and
 * resources, checking and creating files, hidden windows, and positioned file access. Failures
 * leave in three ways. File's methods throw a HostError with a code the module knows, opening a
 * module or naming the program's file throws a runtime_error with the system's text, and the two
 * path checks return an error_code. Each of them reads GetLastError straight after the failed
 * call, since a later call may overwrite it.
 */
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// A macro of windows.h that would rename os::FindResource.
#undef FindResource

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "standin/host/os.h"
#include "standin/host/runtime/misuse.h"
#include "velmora/windows_resources.h"

namespace standin::os {
namespace {

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Call it right after the failed function. `otherwise` is the code for errors the switch does not
// list, so each caller names the kind of operation that failed.
[[noreturn]] void ThrowLastError(velmora::ErrorCode otherwise) {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      throw HostError{velmora::kFileErrorNotFound};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      throw HostError{velmora::kFileErrorAccessDenied};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      throw HostError{velmora::kFileErrorDiskFull};
    default:
      throw HostError{otherwise};
  }
}

void Check(BOOL done, velmora::ErrorCode otherwise) {
  if (!done) ThrowLastError(otherwise);
}

// Splits a 64-bit position into the two halves that OVERLAPPED takes: 0x100000010 gives Offset
// 0x10 and OffsetHigh 1. File opens its handle without FILE_FLAG_OVERLAPPED, so the calls still
// wait until they are done, and the structure only says where to start.
OVERLAPPED At(std::int64_t position) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(position);
  at.OffsetHigh = static_cast<DWORD>(position >> 32);
  return at;
}

// A single read or write moves at most this much.
DWORD Portion(std::size_t size) {
  // The sizes of ReadFile and WriteFile are 32 bits wide, so a plain cast of a larger size would
  // drop its upper bits.
  return static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
}

std::string LastErrorText() {
  // Saved first, because FormatMessageA may set an error of its own.
  const DWORD error = GetLastError();
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length ? std::string(text, length) : "error " + std::to_string(error);
  // FormatMessageA allocated the buffer, and the message is a copy by now. After a failure the
  // pointer is still null, which LocalFree accepts.
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

}  // namespace

// The program itself stays loaded whatever its count says.
void CloseModule::operator()(velmora::ModuleHandle module) const {
  if (module != GetModuleHandleW(nullptr)) FreeLibrary(static_cast<HMODULE>(module));
}

Module OpenModule(const std::filesystem::path& file) {
  // A bare name would be looked for among the system's libraries.
  Module module(LoadLibraryW(std::filesystem::absolute(file).c_str()));
  if (!module) throw std::runtime_error(ToUtf8(file) + ": " + LastErrorText());
  return module;
}

// GetModuleHandleW adds no reference, which is why CloseModule must not give one back for this
// handle.
Module OpenOwnProgram() { return Module(GetModuleHandleW(nullptr)); }

std::filesystem::path OwnProgramFile() {
  for (std::vector<wchar_t> name(MAX_PATH);; name.resize(name.size() * 2)) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), name.size());
    if (length == 0) throw std::runtime_error("the program's file: " + LastErrorText());
    // A name that does not fit is cut and the returned length equals the buffer's size, so only a
    // smaller length proves the name whole. Otherwise the buffer doubles, from 260 to 520 and on.
    if (length < name.size()) return std::wstring(name.data(), length);
  }
}

void* FindSymbol(velmora::ModuleHandle module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

std::optional<std::string_view> FindResource(velmora::ModuleHandle module, const char* type,
                                             const char* name) {
  return velmora::FindWindowsResource(module, type, name);
}

// Opens an existing file for writing and closes it again, which leaves its content alone. A
// directory passes without a test. If the directory query itself fails, CreateFileW goes on to
// report the reason.
std::error_code CheckWritable(const std::filesystem::path& path) {
  std::error_code unknown;
  if (std::filesystem::is_directory(path, unknown)) return {};
  // Sharing everything keeps this short opening from getting in the way of others who use the
  // file.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {static_cast<int>(GetLastError()), std::system_category()};
  }
  CloseHandle(handle);
  return {};
}

// A file's access is its folder's here, so that every new file is made alike.
std::error_code CreateNewFile(const std::filesystem::path& path, bool) {
  // CREATE_NEW fails if the file exists. Check and creation are one step, so nobody can slip a
  // file in between.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {static_cast<int>(GetLastError()), std::system_category()};
  }
  CloseHandle(handle);
  return {};
}

// A new file's owner is whoever makes it, as is the replaced one's for a user of their own files.
void CopyOwner(const std::filesystem::path&, const std::filesystem::path&) {}

void* MakeWindow(const char* class_name, const WindowBox& box) {
  // Widens each char by itself, which suits ASCII names.
  const std::wstring name(class_name, class_name + std::strlen(class_name));
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = name.c_str();
  // A class that is already there serves again.
  RegisterClassW(&window_class);
  // Without WS_VISIBLE the window stays hidden, and as a tool window it would have no taskbar
  // button either. The result is null on failure.
  return CreateWindowExW(WS_EX_TOOLWINDOW, name.c_str(), L"", WS_POPUP, box.left, box.top,
                         box.width, box.height, nullptr, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

void DestroyWindow(void* window) {
  // The leading :: picks the Win32 function; without it this function would call itself. Windows
  // lets only the thread that made a window destroy it.
  if (window) ::DestroyWindow(static_cast<HWND>(window));
}

void SetWindowProperty(void* window, const char* name, void* value) {
  const std::wstring wide(name, name + std::strlen(name));
  if (window) SetPropW(static_cast<HWND>(window), wide.c_str(), value);
}

File::File(const std::filesystem::path& path, velmora::OpenMode mode) {
  // Asking to create implies writing, even when kOpenWrite is not set.
  const bool writes = mode & (velmora::kOpenWrite | velmora::kOpenCreate);
  // OPEN_ALWAYS makes a missing file but keeps the content of one that is there. The sharing flags
  // let others read, write, rename or delete the file while it is open.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | (writes ? GENERIC_WRITE : 0),
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    mode & velmora::kOpenCreate ? OPEN_ALWAYS : OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  // When this throws, the destructor does not run, and there is no handle to close.
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError(velmora::kFileErrorGeneral);
  handle_ = reinterpret_cast<std::intptr_t>(handle);
}

File::~File() { CloseHandle(HandleOf(handle_)); }

// May return fewer bytes than the buffer holds, near the end of the file or above the limit of
// Portion, so a caller that needs them all has to ask again.
std::size_t File::ReadAt(std::int64_t position, std::span<char> buffer) const {
  OVERLAPPED at = At(position);
  DWORD count = 0;
  if (!ReadFile(HandleOf(handle_), buffer.data(), Portion(buffer.size()), &count, &at)) {
    // With a position given, a read at or behind the end fails with this error instead of
    // succeeding with a count of 0.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    ThrowLastError(velmora::kFileErrorIo);
  }
  return count;
}

void File::WriteAt(std::int64_t position, std::string_view bytes) const {
  // Goes on until all is written, moving position and view by what each call took: 3 GiB need at
  // least three rounds. Empty input writes nothing.
  while (!bytes.empty()) {
    OVERLAPPED at = At(position);
    DWORD count = 0;
    Check(WriteFile(HandleOf(handle_), bytes.data(), Portion(bytes.size()), &count, &at),
          velmora::kFileErrorWrite);
    bytes.remove_prefix(count);
    position += count;
  }
}

std::int64_t File::Size() const {
  LARGE_INTEGER size;
  Check(GetFileSizeEx(HandleOf(handle_), &size), velmora::kFileErrorIo);
  return size.QuadPart;
}

void File::Resize(std::int64_t size) const {
  FILE_END_OF_FILE_INFO end = {};
  // Cuts or extends the file through its handle, without a file pointer that would have to be
  // moved first.
  end.EndOfFile.QuadPart = size;
  Check(SetFileInformationByHandle(HandleOf(handle_), FileEndOfFileInfo, &end, sizeof end),
        velmora::kFileErrorWrite);
}

}  // namespace standin::os
