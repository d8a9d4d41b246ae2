#pragma once

#include <filesystem>
#include <memory>
#include <span>

#include "standin/host/files/file_systems.h"
#include "standin/host/files/paths.h"
#include "standin/host/os.h"
#include "standin/host/runtime/handles.h"

namespace standin {

// Open files. Whatever takes a handle throws HostError when it fails.
class Files {
 public:
  Files(Runtime& runtime, FileSystems& file_systems, Paths& paths);

  // Counts, and can be made to fail, as a call of "ReadFile".
  std::size_t ReadAt(velmora::HostFile file, std::int64_t position, std::span<char> buffer);

  // A handle for a file that the host has open on a registered file system. A module can ask it for
  // its file system and its path, which must last until the handle is withdrawn.
  velmora::HostFile Publish(velmora::HostFileSystem file_system, velmora::HostPath path);
  void Withdraw(velmora::HostFile file) { handles_.Drop(file); }
  // A handle for a local file that the host opens itself, such as its own copy of a document that
  // it hands to a module. Withdraw ends it.
  velmora::HostFile OpenOwn(velmora::HostFileSystem file_system, const std::filesystem::path& local,
                            velmora::OpenMode mode);

  std::size_t live() const { return handles_.live(); }

 private:
  struct OpenFile {
    velmora::HostFileSystem file_system;
    velmora::HostPath published_path = nullptr;

    // Of a local file only.
    std::filesystem::path path;
    std::unique_ptr<os::File> disk;
    std::int64_t position = 0;
  };

  void BindOpening(FileSystems& file_systems, Paths& paths);
  void BindContent();
  void BindPositions();
  OpenFile& Local(velmora::HostFile file);
  void Copy(velmora::HostFile source, const std::filesystem::path& destination);

  Runtime& runtime_;
  Handles<velmora::HostFile, OpenFile> handles_;
};

}  // namespace standin
