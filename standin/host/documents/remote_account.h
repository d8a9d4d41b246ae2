// The host's side of working with an account's documents. Everything in this folder goes through
// the records that the module has registered, each call in a host frame.
//
//   const RemoteAccount account(host, "box", id);
//   Document report = *account.Open("/Reports/May.pdf");
//   if (report.Replace("new content") == kNoError) error = report.Save();
//   report.Close();

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "standin/host/documents/document.h"
#include "standin/host/documents/remote_path.h"

namespace standin {

// A `location` is the names from the root down, with "/" between them: "/a/b/c.pdf".
class RemoteAccount {
 public:
  // Throws std::runtime_error when the connector is not registered. The id is not looked up.
  RemoteAccount(Host& host, const std::string& connector_key, std::string id);

  const std::string& connector_key() const { return connector_.key; }
  const std::string& id() const { return id_; }
  const RemoteFileSystem& file_system() const { return file_system_; }

  // kFileErrorAccessDenied stands for "sign in again", and kFileErrorNotFound for "no root".
  Result<RemotePath> Root() const;
  // Lists each folder on the way.
  Result<RemotePath> Resolve(std::string_view location) const;
  Result<RemotePath> PathFromText(const std::string& text) const;
  // From an item's id or, for SharePoint, its URL.
  Result<RemotePath> PathOfItem(const std::string& item) const;

  // A folder is kErrorBadArgument to both, and so is a new name that the connector refuses.
  Result<Document> Open(std::string_view location,
                        velmora::OpenMode mode = Document::kReadWrite) const;
  Result<Document> OpenOrCreate(std::string_view location) const;

  // A whole document at once, from its opening to its closing. Write creates or replaces.
  Result<std::string> Read(std::string_view location) const;
  [[nodiscard]] velmora::ErrorCode Write(std::string_view location, std::string_view content) const;

  bool IsFileNameValid(const std::string& name) const;
  // Answers what the connector answers; `parameters` also receives its outputs.
  Result<std::int16_t> OpenByUrl(Cabinet& parameters) const;

 private:
  using Record = RemoteFileSystem::Record;

  Host& host() const { return file_system_.host(); }
  Result<Document> OpenIn(std::string_view location, velmora::OpenMode mode, bool may_create) const;

  Connector connector_;
  std::string id_;
  RemoteFileSystem file_system_;
};

}  // namespace standin
