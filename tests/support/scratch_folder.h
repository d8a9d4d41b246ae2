#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cirrolink {

// A new empty folder, which is removed with all that it holds.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view utf8) const;

 private:
  std::filesystem::path path_;
};

// Both throw when they fail. Writing makes the folders above the file.
std::string ReadWholeFile(const std::filesystem::path& file);
void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace cirrolink
