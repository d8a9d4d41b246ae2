#pragma once

#include <deque>
#include <filesystem>
#include <vector>

#include "standin/host/files/file_systems.h"
#include "standin/host/runtime/core.h"
#include "standin/host/runtime/handles.h"
#include "standin/host/values/texts.h"

namespace standin {

// Local paths and folders. The device-independent text of a path is its own, with "/" between the
// names. As in a real host, nothing keeps a path from leading out of the profile.
class Paths : public Handles<velmora::HostPath, std::filesystem::path> {
 public:
  Paths(Runtime& runtime, Core& core, Texts& texts, FileSystems& file_systems,
        const std::filesystem::path& profile);

  const std::filesystem::path& user_data_folder() const { return user_data_folder_; }
  const std::filesystem::path& temp_folder() const { return temp_folder_; }
  // The temporary files that are on the disk now.
  std::vector<std::filesystem::path> TempFiles() const;

  // Throws HostError unless the path is alive and the file system a local one.
  const std::filesystem::path& Local(velmora::HostFileSystem file_system, velmora::HostPath path);

  std::size_t live_iterators() const { return iterators_.live(); }

 private:
  using Listing = std::deque<std::filesystem::path>;

  void BindPaths(Runtime& runtime);
  void BindFolders(Runtime& runtime);
  void RequireLocal(velmora::HostFileSystem file_system) const;
  std::filesystem::path FromSpec(const std::string& kind, const void* first, const void* second);
  bool TakeNext(Listing& listing, velmora::HostItemPropsRecord* props, velmora::HostPath* item);

  Core& core_;
  Texts& texts_;
  FileSystems& file_systems_;
  const std::filesystem::path user_data_folder_, temp_folder_;
  Handles<velmora::HostFolderIterator, Listing> iterators_;
};

}  // namespace standin
