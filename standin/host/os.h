// What the host asks of the operating system beyond the standard library.

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "velmora/file_system.h"
#include "velmora/types.h"

namespace standin::os {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::u8string(utf8.begin(), utf8.end());
}

// With "/" between the names on every system.
inline std::string ToUtf8(const std::filesystem::path& path) {
  const std::u8string utf8 = path.generic_u8string();
  return {utf8.begin(), utf8.end()};
}

struct CloseModule {
  void operator()(velmora::ModuleHandle module) const;
};
using Module = std::unique_ptr<void, CloseModule>;

// Throws std::runtime_error with the loader's reason.
Module OpenModule(const std::filesystem::path& file);
Module OpenOwnProgram();
std::filesystem::path OwnProgramFile();
void* FindSymbol(velmora::ModuleHandle module, const char* name);
std::optional<std::string_view> FindResource(velmora::ModuleHandle module, const char* type,
                                             const char* name);

// A window of the user interface, hidden. Where the system has windows it is a real one, which the
// module can move and mark; elsewhere it is a token that no system call takes.
struct WindowBox {
  int left, top, width, height;
};
// Where the stand-in's windows stand when they are made: the application's, a document's over it,
// and a dialog's until the module moves it.
inline constexpr WindowBox kAppWindowBox = {40, 30, 1280, 860};
inline constexpr WindowBox kDocumentWindowBox = {60, 80, 1000, 700};
inline constexpr WindowBox kDialogWindowBox = {0, 0, 400, 300};
void* MakeWindow(const char* class_name, const WindowBox& box);
void DestroyWindow(void* window);
// Null takes the value off. Does nothing where there are no windows.
void SetWindowProperty(void* window, const char* name, void* value);

// For a file that the user names, as `cp` treats its target; each answers the system's reason.
// Whether the user may write the file, of whatever kind, or make files in the folder, without
// opening it. Where the system cannot tell that of a folder short of writing, it says yes.
std::error_code CheckWritable(const std::filesystem::path& path);
// Makes a new, empty file, and fails when the name is taken. It is for its owner alone when
// `owner_only`, and otherwise as the user's defaults make new files.
std::error_code CreateNewFile(const std::filesystem::path& path, bool owner_only);
// Gives `to` the owner and the group of `from`, as far as the system lets the user; `to` keeps
// its own where it does not.
void CopyOwner(const std::filesystem::path& from, const std::filesystem::path& to);

// An open file without a buffer, which may be renamed or removed while it is open. Every operation
// throws HostError when it fails.
class File {
 public:
  File(const std::filesystem::path& path, velmora::OpenMode mode);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  std::size_t ReadAt(std::int64_t position, std::span<char> buffer) const;  // 0 at the end.
  void WriteAt(std::int64_t position, std::string_view bytes) const;
  std::int64_t Size() const;
  void Resize(std::int64_t size) const;

 private:
  std::intptr_t handle_;
};

}  // namespace standin::os
