#include "standin/host/files/paths.h"

#include <algorithm>
#include <chrono>

#include "standin/host/files/unique_id.h"
#include "standin/host/os.h"

namespace standin {
namespace {

namespace fs = std::filesystem;
using namespace velmora;
using Support = VelmSupportTable;

constexpr Answers kNull{nullptr, kFileErrorGeneral};
constexpr AnswersCode kCode{kFileErrorGeneral};

std::vector<fs::path> ItemsIn(const fs::path& folder) {
  std::error_code missing;
  std::vector<fs::path> items(fs::directory_iterator(folder, missing), fs::directory_iterator());
  std::ranges::sort(items);
  return items;
}

// In UTC, to the millisecond.
HostTimeRecord TimeRecordOf(fs::file_time_type time) {
  using namespace std::chrono;
  const auto at = floor<milliseconds>(file_clock::to_sys(time));
  const sys_days day = floor<days>(at);
  const year_month_day date(day);
  const hh_mm_ss clock(at - day);
  return {.year = static_cast<std::uint16_t>(static_cast<int>(date.year())),
          .month = static_cast<std::uint16_t>(static_cast<unsigned>(date.month())),
          .day = static_cast<std::uint16_t>(static_cast<unsigned>(date.day())),
          .hour = static_cast<std::uint16_t>(clock.hours().count()),
          .minute = static_cast<std::uint16_t>(clock.minutes().count()),
          .second = static_cast<std::uint16_t>(clock.seconds().count()),
          .millisecond = static_cast<std::uint16_t>(clock.subseconds().count()),
          .day_of_week = static_cast<std::uint16_t>(weekday(day).iso_encoding() - 1),
          .utc_offset = 0};
}

HostItemPropsRecord PropsOf(const fs::path& path) {
  std::error_code ignored;
  const fs::file_status status = fs::status(path, ignored);
  const std::uint64_t size = fs::is_regular_file(status) ? fs::file_size(path, ignored) : 0;
  HostItemPropsRecord props = {.exists = fs::exists(status),
                               .is_folder = fs::is_directory(status),
                               .file_size_low = static_cast<std::uint32_t>(size),
                               .file_size_high = static_cast<std::uint32_t>(size >> 32)};
  std::error_code unknown;
  const fs::file_time_type modified = fs::last_write_time(path, unknown);
  if (props.exists && !unknown) {
    props.has_modification_time = true;
    props.modification_time = TimeRecordOf(modified);
  }
  return props;
}

ErrorCode CreateFolder(const fs::path& path, bool with_parents) {
  std::error_code error;
  with_parents ? fs::create_directories(path, error) : fs::create_directory(path, error);
  return PropsOf(path).is_folder ? kNoError : kFileErrorGeneral;
}

ErrorCode Remove(const fs::path& path, bool as_folder) {
  const HostItemPropsRecord props = PropsOf(path);
  if (!props.exists) return kFileErrorNotFound;
  std::error_code error;
  return as_folder == (props.is_folder != 0) && fs::remove(path, error) ? kNoError
                                                                        : kFileErrorAccessDenied;
}

}  // namespace

Paths::Paths(Runtime& runtime, Core& core, Texts& texts, FileSystems& file_systems,
             const fs::path& profile)
    : Handles(runtime.misuses, "path"),
      core_(core),
      texts_(texts),
      file_systems_(file_systems),
      user_data_folder_(profile / "data"),
      temp_folder_(profile / "temp"),
      iterators_(runtime.misuses, "folder iterator") {
  fs::create_directories(temp_folder_);
  BindPaths(runtime);
  BindFolders(runtime);
}

std::vector<fs::path> Paths::TempFiles() const { return ItemsIn(temp_folder_); }

void Paths::RequireLocal(HostFileSystem file_system) const {
  if (!file_systems_.IsLocal(file_system)) throw HostError{kFileErrorUnsupported};
}

const fs::path& Paths::Local(HostFileSystem file_system, HostPath path) {
  RequireLocal(file_system);
  return Get(path);
}

fs::path Paths::FromSpec(const std::string& kind, const void* first, const void* second) {
  const bool is_child = kind == kPathKindChild || kind == kPathKindChildText;
  const bool is_host_text = kind == kPathKindHostText || kind == kPathKindChildText;
  void* datum = const_cast<void*>(is_child ? second : first);
  if (!datum || !(is_child || is_host_text || kind == kPathKindText)) {
    throw HostError{kErrorBadArgument};
  }
  const std::string text =
      is_host_text ? texts_.Get(static_cast<HostText>(datum)) : static_cast<const char*>(datum);
  if (text.empty()) throw HostError{kErrorBadArgument};
  if (!is_child) return os::PathFromUtf8(text);

  const fs::path& folder = Get(static_cast<HostPath>(const_cast<void*>(first)));
  return os::PathFromUtf8(os::ToUtf8(folder) + "/" + text);
}

void Paths::BindPaths(Runtime& runtime) {
  runtime.BindFileOperation<&Support::NewTempPath>(
      kNull, [this](HostFileSystem file_system, HostPath sibling) {
        RequireLocal(file_system);
        return Add((sibling ? Get(sibling).parent_path() : temp_folder_) / NewUniqueName());
      });
  runtime.BindFileOperation<&Support::CreatePathFromSpec>(
      kNull, [this](HostFileSystem file_system, Atom kind, const void* first, const void* second) {
        RequireLocal(file_system);
        return Add(FromSpec(core_.NameOf(kind), first, second));
      });
  runtime.BindFileOperation<&Support::GetParentPath>(
      kNull, [this](HostFileSystem file_system, HostPath path) {
        const fs::path& child = Local(file_system, path);
        return child.has_relative_path() ? Add(child.parent_path()) : nullptr;
      });
  runtime.BindFileOperation<&VelmViewTable::GetSpecialFolderPath>(
      kNull, [this](std::int32_t, std::int32_t kind, Bool16 create, HostFileSystem* file_system) {
        if (create) CreateFolder(user_data_folder_, true);
        *file_system = file_systems_.default_one();
        const bool exists = kind == kFolderUserData && PropsOf(user_data_folder_).is_folder;
        return exists ? Add(user_data_folder_) : nullptr;
      });
  runtime.BindFileOperation<&Support::GetDIPathText>(
      kCode, [this](HostFileSystem file_system, HostPath path, HostPath base, HostText text) {
        if (!file_systems_.IsLocal(file_system)) {
          return file_systems_.RecordOf(file_system).PathToHostText(path, base, text);
        }
        texts_.Get(text) = os::ToUtf8(Get(path));
        return kNoError;
      });
  runtime.Bind<&Support::ReleasePath>(NeverFails{},
                                      [this](HostFileSystem file_system, HostPath path) {
                                        if (file_systems_.IsLocal(file_system)) {
                                          Release(path);
                                        } else {
                                          file_systems_.ReleasePath(file_system, path);
                                        }
                                      });
}

bool Paths::TakeNext(Listing& listing, HostItemPropsRecord* props, HostPath* item) {
  if (listing.empty()) return false;
  if (props) *props = PropsOf(listing.front());
  if (item) *item = Add(listing.front());
  listing.pop_front();
  return true;
}

void Paths::BindFolders(Runtime& runtime) {
  runtime.BindFileOperation<&Support::GetItemProperties>(
      kCode, [this](HostFileSystem file_system, HostPath path, HostItemPropsRecord* props) {
        *props = PropsOf(Local(file_system, path));
        return kNoError;
      });
  runtime.BindFileOperation<&Support::CreateFolder>(
      kCode, [this](HostFileSystem file_system, HostPath path, Bool16 with_parents) {
        return CreateFolder(Local(file_system, path), with_parents);
      });
  runtime.BindFileOperation<&Support::RemoveFolder>(
      kCode, [this](HostFileSystem file_system, HostPath path) {
        return Remove(Local(file_system, path), true);
      });
  runtime.BindFileOperation<&Support::RemoveFile>(
      kCode, [this](HostFileSystem file_system, HostPath path) {
        return Remove(Local(file_system, path), false);
      });

  runtime.BindFileOperation<&Support::FirstFolderItem>(
      kNull, [this](HostFileSystem file_system, HostPath folder, HostItemPropsRecord* props,
                    HostPath* item) {
        const std::vector<fs::path> items = ItemsIn(Local(file_system, folder));
        Listing listing(items.begin(), items.end());
        return TakeNext(listing, props, item) ? iterators_.Add(std::move(listing)) : nullptr;
      });
  runtime.BindFileOperation<&Support::NextFolderItem>(
      Raises{kFileErrorIo},
      [this](HostFileSystem, HostFolderIterator iterator, HostItemPropsRecord* props,
             HostPath* item) { return TakeNext(iterators_.Get(iterator), props, item); });
  runtime.Bind<&Support::EndFolderIteration>(
      NeverFails{},
      [this](HostFileSystem, HostFolderIterator iterator) { iterators_.Release(iterator); });
}

}  // namespace standin
