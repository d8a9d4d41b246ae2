#include "standin/host/documents/remote_path.h"

namespace standin {

using velmora::ErrorCode;
using velmora::HostItemPropsRecord;
using velmora::HostPath;
using velmora::HostText;

RemotePath::RemotePath(const RemoteFileSystem& file_system, std::string connector_key,
                       HostPath handle)
    : file_system_(file_system),
      connector_key_(std::move(connector_key)),
      handle_(file_system.host().file_systems().Track(handle), [file_system](HostPath path) {
        file_system.host().file_systems().ReleasePath(file_system.handle(), path);
      }) {}

Result<RemotePath> RemotePath::Adopt(const RemoteFileSystem& file_system, std::string connector_key,
                                     HostPath handle) {
  if (!handle) return HostError{velmora::kFileErrorGeneral};
  return RemotePath(file_system, std::move(connector_key), handle);
}

Result<RemotePath> RemotePath::Make(const std::function<HostPath(const Record&)>& make) const {
  return file_system_.Ask([&](const Record& record) {
    return OrRaise(Adopt(file_system_, connector_key_, make(record)));
  });
}

Result<std::string> RemotePath::ReadText(
    const std::function<ErrorCode(const Record&, HostText)>& fill) const {
  return file_system_.Ask([&](const Record& record) {
    const ScopedText text(file_system_.host().texts());
    OrRaise(fill(record, text.get()));
    return text.value();
  });
}

Result<std::string> RemotePath::Name() const {
  return ReadText(
      [&](const Record& record, HostText text) { return record.GetFileNameText(get(), text); });
}

Result<std::string> RemotePath::ToText() const {
  return ReadText([&](const Record& record, HostText text) {
    return record.PathToHostText(get(), nullptr, text);
  });
}

Result<std::string> RemotePath::DisplayText() const {
  return ReadText(
      [&](const Record& record, HostText text) { return record.GetDisplayPathText(get(), text); });
}

Result<HostItemPropsRecord> RemotePath::Properties() const {
  return file_system_.Ask([&](const Record& record) {
    HostItemPropsRecord props;
    OrRaise(record.GetItemProperties(get(), &props));
    return props;
  });
}

bool RemotePath::IsSameFile(const RemotePath& other) const {
  const auto same = file_system_.Ask(
      [&](const Record& record) { return record.IsSameFile(nullptr, get(), other.get()); });
  return same && *same;
}

Result<RemotePath> RemotePath::Parent() const {
  return Make([&](const Record& record) { return record.GetParentPath(get()); });
}

Result<RemotePath> RemotePath::NewChild(const std::string& name) const {
  const velmora::Atom kind = file_system_.host().core().AtomOf(velmora::kPathKindChild);
  return Make(
      [&](const Record& record) { return record.CreatePathName(kind, get(), name.c_str()); });
}

void RemotePath::Enumerate(const Record& record, std::vector<FolderEntry>& entries) const {
  HostItemPropsRecord props;
  HostPath child = nullptr;
  const std::unique_ptr<velmora::OpaqueFileSysIterator, decltype(record.EndFolderEnumeration)>
      iterator(record.BeginFolderEnumeration(get(), &props, &child), record.EndFolderEnumeration);
  if (!iterator) throw HostError{velmora::kFileErrorGeneral};

  for (bool more = child != nullptr; more;
       more = record.ContinueFolderEnumeration(iterator.get(), &props, &child)) {
    const RemotePath path =
        OrRaise(Adopt(file_system_, connector_key_, std::exchange(child, nullptr)));
    entries.push_back({OrRaise(path.Name()), std::exchange(props, {}), path});
  }
}

Result<std::vector<FolderEntry>> RemotePath::List(const ListOptions& options) const {
  const Connector* connector = file_system_.host().connectors().Find(connector_key_);
  const bool by_pages = connector && connector->record->has_next_page;

  return file_system_.Ask([&](const Record& record) {
    if (by_pages) {
      // It refuses only an unknown account, for which the enumeration has the better error.
      connector->record->set_sort_order(get(), options.sort_field.c_str(),
                                        options.sort_order.c_str());
    }
    std::vector<FolderEntry> entries;
    Enumerate(record, entries);
    while (by_pages && options.asks_for_pages && connector->record->has_next_page(get())) {
      if (options.between_pages) options.between_pages();
      Enumerate(record, entries);
    }
    return entries;
  });
}

Result<std::vector<std::string>> RemotePath::ListNames(const ListOptions& options) const {
  const auto entries = List(options);
  if (!entries) return HostError{entries.error()};

  std::vector<std::string> names;
  for (const FolderEntry& entry : *entries) {
    names.push_back(entry.name + (entry.props.is_folder ? "/" : ""));
  }
  return names;
}

Result<FolderEntry> RemotePath::Find(const std::string& name) const {
  const auto entries = List();
  if (!entries) return HostError{entries.error()};

  for (const FolderEntry& entry : *entries) {
    if (entry.name == name) return entry;
  }
  return HostError{velmora::kFileErrorNotFound};
}

bool RemotePath::Supports(const std::string& operation) const {
  return file_system_.Supports(operation, get());
}

ErrorCode RemotePath::Perform(const std::string& operation, Cabinet& parameters) const {
  return file_system_.Perform(operation, parameters, get());
}

}  // namespace standin
