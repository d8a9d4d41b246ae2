/*
 * Keeps test files in a uniquely named folder under the system's temporary one, and reads and
 * writes whole files as raw bytes.
 */
#include "tests/support/scratch_folder.h"

#include <fstream>

#include "standin/host/files/unique_id.h"
#include "standin/host/os.h"

namespace cirrolink {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder()
    : path_(fs::temp_directory_path() / ("cirrolink-" + standin::NewUniqueName())) {
  fs::create_directory(path_);
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code reports a failed removal without throwing, as an exception
  // leaving a destructor would end the program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path ScratchFolder::operator/(std::string_view utf8) const {
  return path_ / standin::os::PathFromUtf8(utf8);
}

std::string ReadWholeFile(const fs::path& file) {
  std::string bytes(fs::file_size(file), '\0');
  std::ifstream in(file, std::ios::binary);
  // A failed open has already set failbit, so this line itself throws then.
  in.exceptions(std::ios::failbit | std::ios::badbit);
  in.read(bytes.data(), std::ssize(bytes));
  return bytes;
}

void WriteWholeFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.exceptions(std::ios::failbit | std::ios::badbit);
  out.write(bytes.data(), std::ssize(bytes)).flush();
}

}  // namespace cirrolink
