#include "standin/host/documents/remote_account.h"

#include <algorithm>

namespace standin {
namespace {

using velmora::ErrorCode;
using velmora::HostPath;
using velmora::RootPathResult;

const Connector& ConnectorOf(Host& host, const std::string& key) {
  const Connector* connector = host.connectors().Find(key);
  if (!connector) throw std::runtime_error("the connector \"" + key + "\" is not registered");
  return *connector;
}

ErrorCode ToErrorCode(RootPathResult result) {
  switch (result) {
    case RootPathResult::kSuccess:
      return velmora::kNoError;
    case RootPathResult::kSignInAgain:
      return velmora::kFileErrorAccessDenied;
    case RootPathResult::kNoRoot:
      return velmora::kFileErrorNotFound;
    default:
      return velmora::kFileErrorGeneral;
  }
}

// Takes the first name off `location`; empty when there is none left.
std::string TakeName(std::string_view& location) {
  while (location.starts_with('/')) location.remove_prefix(1);
  const std::string_view name = location.substr(0, location.find('/'));
  location.remove_prefix(name.size());
  return std::string(name);
}

}  // namespace

RemoteAccount::RemoteAccount(Host& host, const std::string& connector_key, std::string id)
    : connector_(ConnectorOf(host, connector_key)),
      id_(std::move(id)),
      file_system_(host, host.core().NameOf(connector_.file_system)) {}

Result<RemotePath> RemoteAccount::Root() const {
  return file_system_.Ask([&](const Record&) {
    const ScopedText key(host().texts(), connector_.key);
    const ScopedText id(host().texts(), id_);
    HostPath root = nullptr;
    OrRaise(ToErrorCode(connector_.record->get_root_path(key.get(), id.get(), &root)));
    return OrRaise(RemotePath::Adopt(file_system_, connector_.key, root));
  });
}

Result<RemotePath> RemoteAccount::Resolve(std::string_view location) const {
  return file_system_.Ask([&](const Record&) {
    RemotePath path = OrRaise(Root());
    for (std::string name; !(name = TakeName(location)).empty();) {
      const FolderEntry entry = OrRaise(path.Find(name));
      if (!entry.props.is_folder && !location.empty()) {
        throw HostError{velmora::kFileErrorNotAFolder};
      }
      path = entry.path;
    }
    return path;
  });
}

Result<RemotePath> RemoteAccount::PathFromText(const std::string& text) const {
  return file_system_.Ask([&](const Record& record) {
    return OrRaise(RemotePath::Adopt(file_system_, connector_.key,
                                     record.PathFromText(text.c_str(), nullptr)));
  });
}

Result<RemotePath> RemoteAccount::PathOfItem(const std::string& item) const {
  const auto get_item_path = connector_.record->get_item_path;
  if (!get_item_path) return HostError{velmora::kFileErrorUnsupported};

  return file_system_.Ask([&](const Record&) {
    HostPath path = nullptr;
    if (!get_item_path(connector_.key.c_str(), id_.c_str(), item.c_str(), &path)) {
      throw HostError{velmora::kFileErrorNotFound};
    }
    return OrRaise(RemotePath::Adopt(file_system_, connector_.key, path));
  });
}

Result<Document> RemoteAccount::Open(std::string_view location, velmora::OpenMode mode) const {
  return OpenIn(location, mode, false);
}

Result<Document> RemoteAccount::OpenOrCreate(std::string_view location) const {
  return OpenIn(location, Document::kReadWrite, true);
}

Result<Document> RemoteAccount::OpenIn(std::string_view location, velmora::OpenMode mode,
                                       bool may_create) const {
  const std::size_t name_start = location.rfind('/') + 1;  // 0 when there is no "/".
  const std::string name(location.substr(name_start));
  if (name.empty()) return HostError{velmora::kErrorBadArgument};

  return file_system_.Ask([&](const Record&) {
    const RemotePath folder = OrRaise(Resolve(location.substr(0, name_start)));
    // Only a complete listing shows that the name is free: a new file replaces whatever has it.
    const std::vector<FolderEntry> entries = OrRaise(folder.List());
    const auto entry = std::ranges::find(entries, name, &FolderEntry::name);
    if (entry != entries.end()) {
      if (entry->props.is_folder) throw HostError{velmora::kErrorBadArgument};
      return OrRaise(Document::Open(entry->path, mode));
    }
    if (!may_create) throw HostError{velmora::kFileErrorNotFound};
    if (!IsFileNameValid(name)) throw HostError{velmora::kErrorBadArgument};
    return OrRaise(Document::Create(OrRaise(folder.NewChild(name))));
  });
}

Result<std::string> RemoteAccount::Read(std::string_view location) const {
  return file_system_.Ask([&](const Record&) {
    Document document = OrRaise(Open(location, velmora::kOpenRead));
    std::string content = OrRaise(document.ReadAll());
    OrRaise(document.Close());
    return content;
  });
}

ErrorCode RemoteAccount::Write(std::string_view location, std::string_view content) const {
  return file_system_.Call([&](const Record&) {
    Document document = OrRaise(OpenOrCreate(location));
    OrRaise(document.Replace(content));
    OrRaise(document.Save());
    return document.Close();
  });
}

bool RemoteAccount::IsFileNameValid(const std::string& name) const {
  constexpr char kOperation[] = "isFilenameValid";
  Cabinet parameters = {{"filename", Text{name}}, {"sourceConnector", Text{connector_.key}}};
  return !file_system_.Supports(kOperation) ||
         file_system_.Perform(kOperation, parameters) == velmora::kNoError;
}

Result<std::int16_t> RemoteAccount::OpenByUrl(Cabinet& parameters) const {
  if (!connector_.url_record) return HostError{velmora::kFileErrorUnsupported};

  return file_system_.Ask([&](const Record&) {
    const ScopedText key(host().texts(), connector_.key);
    const ScopedText id(host().texts(), id_);
    const ScopedCabinet lent(host().cabinets(), parameters);
    const std::int16_t answer = connector_.url_record->open_by_url(key.get(), id.get(), lent.get());
    parameters = lent.value();
    return answer;
  });
}

}  // namespace standin
