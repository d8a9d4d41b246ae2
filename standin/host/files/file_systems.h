#pragma once

#include <map>
#include <set>

#include "standin/host/runtime/runtime.h"

namespace standin {

// The three local file systems, those that a module has registered, and the paths of the latter
// that the host holds or has handed out.
class FileSystems {
 public:
  explicit FileSystems(Runtime& runtime);

  velmora::HostFileSystem default_one() const { return default_; }
  bool IsLocal(velmora::HostFileSystem file_system) const;
  // Null when there is none of that name.
  velmora::HostFileSystem Find(velmora::Atom name) const;
  // Throws HostError unless the file system is registered.
  const velmora::HostFileSysRecord& RecordOf(velmora::HostFileSystem file_system) const;

  // Notes a path, or null, that a registered file system has made. It is owed a ReleasePath.
  velmora::HostPath Track(velmora::HostPath path);
  void ReleasePath(velmora::HostFileSystem file_system, velmora::HostPath path);

  std::size_t live_paths() const { return paths_.size(); }
  // Forgets what an unloaded module left registered, and notes the misuse.
  void ForgetModule();

 private:
  struct Registration {
    velmora::Atom name;
    const velmora::HostFileSysRecord* record;
  };

  bool Register(const velmora::HostFileSysRecord* record);

  Runtime& runtime_;
  const velmora::HostFileSystem default_, alternate_, temporary_;
  std::map<velmora::HostFileSystem, Registration> registered_;
  std::multiset<velmora::HostPath> paths_;
};

}  // namespace standin
