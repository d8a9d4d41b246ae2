#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "standin/host/documents/remote_path.h"

namespace standin {

// An open file of a registered file system. What is written to it reaches the service with Save.
// Destroying it closes the file without offering a check-in.
class Document {
 public:
  static constexpr velmora::OpenMode kReadWrite = velmora::kOpenRead | velmora::kOpenWrite;

  static Result<Document> Open(const RemotePath& path, velmora::OpenMode mode = kReadWrite);
  // `path` comes from RemotePath::NewChild.
  static Result<Document> Create(const RemotePath& path);

  // After a save, that of the item which holds the content: it may be a conflicted copy.
  const RemotePath& path() const { return path_; }
  // The file as the file system knows it, and as the host's tables do. Null once it is closed.
  velmora::FileSysFile record() const { return file_.get(); }
  velmora::HostFile host_file() const { return file_ ? file_.get_deleter().published : nullptr; }

  Result<std::string> ReadAll() const;
  [[nodiscard]] velmora::ErrorCode Replace(std::string_view content) const;
  // The same two, block by block, with a local file.
  [[nodiscard]] velmora::ErrorCode CopyTo(const std::filesystem::path& local) const;
  [[nodiscard]] velmora::ErrorCode ReplaceFrom(const std::filesystem::path& local) const;
  // Whether the content is byte for byte that of the local file. Reads only when the sizes agree.
  Result<bool> Holds(const std::filesystem::path& local) const;

  [[nodiscard]] velmora::ErrorCode Save() const;
  // Lets the file system offer a check-in, and closes the file whatever comes of that.
  velmora::ErrorCode Close();

 private:
  using Record = RemoteFileSystem::Record;

  struct Closer {
    velmora::ErrorCode operator()(velmora::FileSysFile file) const;

    RemoteFileSystem file_system;
    velmora::HostFile published;
  };

  Document(const RemotePath& path, velmora::FileSysFile file);

  velmora::ErrorCode Call(const std::function<velmora::ErrorCode(const Record&)>& body) const;
  // `consume` and `produce` may throw HostError. An empty block ends the content.
  velmora::ErrorCode ReadBlocks(const std::function<void(std::string_view)>& consume) const;
  velmora::ErrorCode WriteBlocks(const std::function<std::string_view()>& produce) const;

  RemotePath path_;
  std::unique_ptr<velmora::OpaqueFileSysFile, Closer> file_;
};

}  // namespace standin
