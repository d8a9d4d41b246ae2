#include "standin/host/files/file_systems.h"

#include "standin/host/runtime/handles.h"

namespace standin {

using velmora::HostFileSysRecord;
using velmora::HostFileSystem;
using velmora::HostPath;
using Support = velmora::VelmSupportTable;

FileSystems::FileSystems(Runtime& runtime)
    : runtime_(runtime),
      default_(NewHandle<HostFileSystem>()),
      alternate_(NewHandle<HostFileSystem>()),
      temporary_(NewHandle<HostFileSystem>()) {
  runtime.Bind<&Support::GetDefaultFileSystem>(Answers{nullptr}, [this] { return default_; });
  runtime.Bind<&Support::GetAlternateFileSystem>(Answers{nullptr}, [this] { return alternate_; });
  runtime.Bind<&Support::GetTempFileSystem>(Answers{nullptr}, [this] { return temporary_; });
  runtime.Bind<&Support::GetFileSystemByName>(Answers{nullptr},
                                              [this](velmora::Atom name) { return Find(name); });
  runtime.Bind<&Support::RegisterFileSystem>(
      Answers{false},
      [this](velmora::ExtensionId, const HostFileSysRecord* record) { return Register(record); });
  runtime.Bind<&Support::UnregisterFileSystem>(
      NeverFails{}, [this](velmora::ExtensionId, const HostFileSysRecord* record) {
        return std::erase_if(registered_,
                             [&](const auto& entry) { return entry.second.record == record; }) != 0;
      });
}

bool FileSystems::Register(const HostFileSysRecord* record) {
  if (!record || record->size != sizeof *record || !record->GetFileSystemName) return false;

  velmora::Atom name = velmora::kNoAtom;
  runtime_.frames.Attempt([&] { name = record->GetFileSystemName(); });
  if (name == velmora::kNoAtom || Find(name)) return false;

  registered_.emplace(NewHandle<HostFileSystem>(), Registration{name, record});
  return true;
}

bool FileSystems::IsLocal(HostFileSystem file_system) const {
  return !file_system || file_system == default_ || file_system == alternate_ ||
         file_system == temporary_;
}

HostFileSystem FileSystems::Find(velmora::Atom name) const {
  for (const auto& [file_system, registration] : registered_) {
    if (registration.name == name) return file_system;
  }
  return nullptr;
}

const HostFileSysRecord& FileSystems::RecordOf(HostFileSystem file_system) const {
  const auto found = registered_.find(file_system);
  if (found == registered_.end()) throw HostError{velmora::kErrorBadArgument};
  return *found->second.record;
}

HostPath FileSystems::Track(HostPath path) {
  if (path) paths_.insert(path);
  return path;
}

void FileSystems::ReleasePath(HostFileSystem file_system, HostPath path) {
  if (!registered_.contains(file_system) || !paths_.extract(path)) {
    runtime_.misuses.emplace_back("a dead path, or one of a dead file system, was released");
    return;
  }
  runtime_.frames.Attempt([&] { RecordOf(file_system).DisposePathName(path); });
}

void FileSystems::ForgetModule() {
  if (!registered_.empty()) runtime_.misuses.emplace_back("a file system was left registered");
  registered_.clear();
}

}  // namespace standin
