#include "host/path.h"

#include <chrono>

#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"

namespace cirrolink::host {
namespace {

template <class Make>
Path MakePath(velmora::HostFileSystem file_system, Make make) {
  return Path({file_system, Protected(nullptr, make)});
}

template <class Operation>
bool Succeeds(PathView path, Operation operation) {
  return path && Protected(velmora::kErrorGeneral, operation) == velmora::kNoError;
}

std::optional<std::int64_t> SecondsSince1970(const velmora::HostTimeRecord& time) {
  using namespace std::chrono;
  constexpr int kMinutesPerOffsetStep = 30;
  const year_month_day date{year(time.year), month(time.month), day(time.day)};
  if (!date.ok()) return std::nullopt;
  const sys_seconds local =
      sys_days(date) + hours(time.hour) + minutes(time.minute) + seconds(time.second);
  return (local - minutes(kMinutesPerOffsetStep * time.utc_offset)).time_since_epoch().count();
}

}  // namespace

std::optional<std::string> PathView::ToText() const {
  if (!handle_) return std::nullopt;
  return Protected(std::nullopt, [&]() -> std::optional<std::string> {
    const Text text = MakeText();
    if (VelmSupport().GetDIPathText(file_system_, handle_, nullptr, text.get()))
      return std::nullopt;
    return text.ToUtf8();
  });
}

std::optional<std::string> PathView::Name() const {
  std::optional<std::string> text = ToText();
  if (text) text->erase(0, text->find_last_of("/\\") + 1);
  return text;
}

bool PathView::Exists() const {
  velmora::HostItemPropsRecord props;
  return Succeeds(*this,
                  [&] { return VelmSupport().GetItemProperties(file_system_, handle_, &props); }) &&
         props.exists;
}

std::optional<std::int64_t> PathView::ModifiedAt() const {
  velmora::HostItemPropsRecord props;
  if (!Succeeds(*this,
                [&] { return VelmSupport().GetItemProperties(file_system_, handle_, &props); }) ||
      !props.exists || !props.has_modification_time) {
    return std::nullopt;
  }
  return SecondsSince1970(props.modification_time);
}

bool PathView::CreateFolder() const {
  return Succeeds(*this, [&] { return VelmSupport().CreateFolder(file_system_, handle_, true); });
}

bool PathView::RemoveFolder() const {
  return Succeeds(*this, [&] { return VelmSupport().RemoveFolder(file_system_, handle_); });
}

bool PathView::RemoveFile() const {
  return Succeeds(*this, [&] { return VelmSupport().RemoveFile(file_system_, handle_); });
}

void ReleasePath(PathView path) noexcept {
  Attempt([&] { VelmSupport().ReleasePath(path.file_system(), path.get()); });
}

Path ChildOf(PathView folder, std::string_view name) {
  if (!folder) return {};
  return MakePath(folder.file_system(), [&] {
    return VelmSupport().CreatePathFromSpec(folder.file_system(), AtomOf(velmora::kPathKindChild),
                                            folder.get(), std::string(name).c_str());
  });
}

Path ParentOf(PathView path) {
  if (!path) return {};
  return MakePath(path.file_system(),
                  [&] { return VelmSupport().GetParentPath(path.file_system(), path.get()); });
}

Path PathFromText(std::string_view text) {
  return MakePath(nullptr, [&] {
    return VelmSupport().CreatePathFromSpec(nullptr, AtomOf(velmora::kPathKindHostText),
                                            MakeText(text).get(), nullptr);
  });
}

Path NewTempPath(velmora::HostFileSystem file_system) {
  return MakePath(file_system, [&] { return VelmSupport().NewTempPath(file_system, nullptr); });
}

Path NewPathBeside(PathView sibling) {
  if (!sibling) return {};
  return MakePath(sibling.file_system(),
                  [&] { return VelmSupport().NewTempPath(sibling.file_system(), sibling.get()); });
}

Path UserDataFolder() {
  velmora::HostFileSystem file_system = nullptr;
  const velmora::HostPath path = Protected(nullptr, [&] {
    return VelmView().GetSpecialFolderPath(0, velmora::kFolderUserData, true, &file_system);
  });
  return Path({file_system, path});
}

std::string NewUniqueName() {
  velmora::HostUniqueId id = {};
  VelmSupport().NewUniqueId(&id);
  char text[velmora::kUniqueIdTextSize] = {};
  VelmSupport().UniqueIdToText(&id, text);
  text[sizeof(text) - 1] = '\0';
  return text;
}

std::vector<Path> FilesIn(PathView folder) {
  std::vector<Path> files;
  if (!folder) return files;

  const velmora::HostFileSystem file_system = folder.file_system();
  velmora::HostFolderIterator iterator = nullptr;
  Attempt([&] {
    velmora::HostItemPropsRecord props;
    velmora::HostPath item = nullptr;
    iterator = VelmSupport().FirstFolderItem(file_system, folder.get(), &props, &item);
    for (bool more = iterator != nullptr; more;
         more = VelmSupport().NextFolderItem(file_system, iterator, &props, &item)) {
      Path path({file_system, item});
      if (!props.is_folder) files.push_back(std::move(path));
    }
  });
  if (iterator) Attempt([&] { VelmSupport().EndFolderIteration(file_system, iterator); });
  return files;
}

}  // namespace cirrolink::host
