// Paths of the host's file systems, and what can be done to a file or folder by its path.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/owner.h"
#include "velmora/types.h"

namespace cirrolink::host {

class PathView;
void ReleasePath(PathView path) noexcept;

// A path with its file system; a null file system is the default one. Nothing here raises: what
// the host cannot do, or is asked of a null path, answers false, nothing or a null path.
class PathView : public View<velmora::HostPath> {
 public:
  PathView() = default;
  PathView(velmora::HostFileSystem file_system, velmora::HostPath path)
      : View(path), file_system_(file_system) {}

  velmora::HostFileSystem file_system() const { return file_system_; }

  // The device-independent text of the path.
  std::optional<std::string> ToText() const;
  // The last part of that text: the name of the file or folder.
  std::optional<std::string> Name() const;

  bool Exists() const;
  // When the file or folder last changed, in seconds since 1970; nothing when the host cannot tell.
  std::optional<std::int64_t> ModifiedAt() const;
  bool CreateFolder() const;  // With its parents; true when it is there afterwards.
  bool RemoveFolder() const;  // Only an empty one.
  bool RemoveFile() const;

 private:
  velmora::HostFileSystem file_system_ = nullptr;
};

using Path = Owner<PathView, ReleasePath>;

// `name` goes to the host unchecked.
Path ChildOf(PathView folder, std::string_view name);
Path ParentOf(PathView path);
// A local path from its device-independent text.
Path PathFromText(std::string_view text);
Path NewTempPath(velmora::HostFileSystem file_system);
// A new path in the folder of `sibling`, where no file is yet.
Path NewPathBeside(PathView sibling);
// The folder for this user's application data.
Path UserDataFolder();

// A file name that the host has never given out before. May raise.
std::string NewUniqueName();

// The files directly inside `folder`.
std::vector<Path> FilesIn(PathView folder);

}  // namespace cirrolink::host
