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
  // Nothing, with the system's reason, when the user may not write the file (or, for a new one,
  // its folder), when it is a folder, or when it is a link to nothing. Nothing is made yet.
  static std::optional<LocalTarget> Open(const std::filesystem::path& named,
                                         std::error_code& error);

  LocalTarget(LocalTarget&& other) noexcept;
  LocalTarget& operator=(LocalTarget&&) = delete;
  // Removes the part file unless it has moved in.
  ~LocalTarget();

  // Makes the part file, empty, once the content is at hand.
  std::error_code Start();
  // Where the content is to be written, once started.
  const std::filesystem::path& path() const { return write_to_; }
  bool in_place() const { return !replaces_; }

  // Moves the part file in, with the mode and owner that the file has now.
  std::error_code Commit();

 private:
  LocalTarget(std::filesystem::path write_to, std::optional<std::filesystem::path> replaces,
              bool owner_only);

  std::filesystem::path write_to_;
  std::optional<std::filesystem::path> replaces_;  // Of a part file: what it moves to.
  bool owner_only_;  // For a part file that replaces a file that is there.
  bool started_ = false;
};

}  // namespace standin
