// A local file that a command writes a document into, treated as `cp` treats its target.

#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

namespace standin {

// A link is followed to the file that it leads to. A regular file, or one that is not there yet,
// is written whole or not at all: the content goes into a part file beside it, which takes the
// file's mode, and its owner as far as the system allows, and then moves in. Anything else, such
// as a pipe, a terminal, a device or a file that a process has open as /dev/stdout names it, is
// written into where it is.
class LocalTarget {
 public:
  // Nothing, with the system's reason, when the user may not write the file, when it is a folder
  // or a link to nothing, or when no part file can be made beside it.
  static std::optional<LocalTarget> Open(const std::filesystem::path& named,
                                         std::error_code& error);

  LocalTarget(LocalTarget&& other) noexcept;
  LocalTarget& operator=(LocalTarget&&) = delete;
  // Removes the part file unless it has moved in.
  ~LocalTarget();

  // Where the content is to be written.
  const std::filesystem::path& path() const { return write_to_; }
  bool in_place() const { return !replaces_; }

  // Moves the part file in, with the mode and owner that the file has now.
  std::error_code Commit();

 private:
  LocalTarget(std::filesystem::path write_to, std::optional<std::filesystem::path> replaces);
  // The part file is for its owner alone when it is to replace a file that is there.
  static std::optional<LocalTarget> WithPartFile(const std::filesystem::path& file, bool owner_only,
                                                 std::error_code& error);

  std::filesystem::path write_to_;
  std::optional<std::filesystem::path> replaces_;  // Of a part file: what it moves to.
};

}  // namespace standin
