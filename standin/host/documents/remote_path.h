#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "standin/host/documents/remote_file_system.h"

namespace standin {

struct FolderEntry;

// The options count only while the host's metadata cache is on.
struct ListOptions {
  std::string sort_field = "none";
  std::string sort_order = "ascending";
  // Runs before each further page is asked for. It must not list a folder of the same account.
  std::function<void()> between_pages;
  // Whether the host asks the connector, after the listing, for a further page. A host may not.
  bool asks_for_pages = true;
};

// A path of a registered file system; RemoteAccount makes the first. Copies share one handle.
class RemotePath {
 public:
  // Takes over a path that the file system has made for that connector; null is an error.
  static Result<RemotePath> Adopt(const RemoteFileSystem& file_system, std::string connector_key,
                                  velmora::HostPath handle);

  const RemoteFileSystem& file_system() const { return file_system_; }
  velmora::HostPath get() const { return handle_.get(); }

  Result<std::string> Name() const;
  Result<std::string> ToText() const;
  Result<std::string> DisplayText() const;
  Result<velmora::HostItemPropsRecord> Properties() const;
  bool IsSameFile(const RemotePath& other) const;

  Result<RemotePath> Parent() const;
  // The path of a file that is yet to be created in this folder.
  Result<RemotePath> NewChild(const std::string& name) const;

  // Every child on every page, in the order given. A page that fails fails the whole.
  Result<std::vector<FolderEntry>> List(const ListOptions& options = {}) const;
  // Their names, a folder's with "/" at its end.
  Result<std::vector<std::string>> ListNames(const ListOptions& options = {}) const;
  // The first child of exactly that name, or kFileErrorNotFound.
  Result<FolderEntry> Find(const std::string& name) const;

  // See RemoteFileSystem.
  bool Supports(const std::string& operation) const;
  velmora::ErrorCode Perform(const std::string& operation, Cabinet& parameters) const;

 private:
  using Record = RemoteFileSystem::Record;

  RemotePath(const RemoteFileSystem& file_system, std::string connector_key,
             velmora::HostPath handle);

  Result<RemotePath> Make(const std::function<velmora::HostPath(const Record&)>& make) const;
  Result<std::string> ReadText(
      const std::function<velmora::ErrorCode(const Record&, velmora::HostText)>& fill) const;
  void Enumerate(const Record& record, std::vector<FolderEntry>& entries) const;

  RemoteFileSystem file_system_;
  std::string connector_key_;
  std::shared_ptr<velmora::OpaquePath> handle_;
};

struct FolderEntry {
  std::int64_t size() const {
    return std::int64_t{props.file_size_high} << 32 | props.file_size_low;
  }

  std::string name;
  velmora::HostItemPropsRecord props;
  RemotePath path;
};

}  // namespace standin
