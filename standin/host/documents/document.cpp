#include "standin/host/documents/document.h"

#include <algorithm>
#include <fstream>

namespace standin {
namespace {

using velmora::ErrorCode;
using velmora::FileSysFile;
using velmora::kNoError;

constexpr std::size_t kBlockSize = 1 << 18;

// A transfer that moves nothing has failed, even when it names no error.
std::size_t Moved(std::int64_t count, ErrorCode error, ErrorCode otherwise) {
  OrRaise(error);
  if (count <= 0) throw HostError{otherwise};
  return static_cast<std::size_t>(count);
}

}  // namespace

Document::Document(const RemotePath& path, FileSysFile file)
    : path_(path),
      file_(file, {path.file_system(), path.file_system().host().files().Publish(
                                           path.file_system().handle(), path.get())}) {}

ErrorCode Document::Closer::operator()(FileSysFile file) const {
  const ErrorCode error =
      file_system.Call([&](const Record& record) { return record.CloseFile(file); });
  file_system.host().files().Withdraw(published);
  return error;
}

Result<Document> Document::Open(const RemotePath& path, velmora::OpenMode mode) {
  return path.file_system().Ask([&](const Record& record) {
    FileSysFile file = nullptr;
    OrRaise(record.OpenFile64(path.get(), mode, &file));
    if (!file) throw HostError{velmora::kFileErrorGeneral};
    return Document(path, file);
  });
}

Result<Document> Document::Create(const RemotePath& path) {
  return Open(path, kReadWrite | velmora::kOpenCreate);
}

ErrorCode Document::Call(const std::function<ErrorCode(const Record&)>& body) const {
  return file_ ? path_.file_system().Call(body) : velmora::kErrorBadArgument;
}

ErrorCode Document::ReadBlocks(const std::function<void(std::string_view)>& consume) const {
  return Call([&](const Record& record) {
    std::int64_t left = 0;
    OrRaise(record.GetEndOfFile64(file_.get(), &left));
    OrRaise(record.SetPosition64(file_.get(), 0));
    for (std::string block(kBlockSize, '\0'); left > 0;) {
      ErrorCode error = kNoError;
      const std::int64_t count = record.ReadBytes(
          block.data(), 1, std::min(left, std::int64_t{kBlockSize}), file_.get(), &error);
      consume({block.data(), Moved(count, error, velmora::kFileErrorIo)});
      left -= count;
    }
    return kNoError;
  });
}

ErrorCode Document::WriteBlocks(const std::function<std::string_view()>& produce) const {
  return Call([&](const Record& record) {
    OrRaise(record.SetPosition64(file_.get(), 0));
    OrRaise(record.SetEndOfFile64(file_.get(), 0));
    for (std::string_view block = produce(); !block.empty();) {
      ErrorCode error = kNoError;
      const std::int64_t count = record.WriteBytes(
          block.data(), 1, std::min(block.size(), kBlockSize), file_.get(), &error);
      block.remove_prefix(Moved(count, error, velmora::kFileErrorWrite));
      if (block.empty()) block = produce();
    }
    return record.FlushFile(file_.get());
  });
}

Result<std::string> Document::ReadAll() const {
  std::string content;
  const ErrorCode error = ReadBlocks([&](std::string_view block) { content += block; });
  if (error) return HostError{error};
  return content;
}

ErrorCode Document::Replace(std::string_view content) const {
  return WriteBlocks([&] { return std::exchange(content, {}); });
}

ErrorCode Document::CopyTo(const std::filesystem::path& local) const {
  std::ofstream out(local, std::ios::binary);
  const ErrorCode error = ReadBlocks([&](std::string_view block) {
    if (!out.write(block.data(), std::ssize(block))) throw HostError{velmora::kFileErrorWrite};
  });
  out.close();
  return error || out ? error : velmora::kFileErrorWrite;
}

ErrorCode Document::ReplaceFrom(const std::filesystem::path& local) const {
  std::ifstream in(local, std::ios::binary);
  if (!in) return velmora::kFileErrorNotFound;

  std::string block(kBlockSize, '\0');
  return WriteBlocks([&] {
    if (in.read(block.data(), std::ssize(block)).bad()) throw HostError{velmora::kFileErrorIo};
    return std::string_view(block.data(), in.gcount());
  });
}

Result<bool> Document::Holds(const std::filesystem::path& local) const {
  std::error_code unknown;
  const std::uintmax_t local_size = std::filesystem::file_size(local, unknown);
  if (unknown) return HostError{velmora::kFileErrorNotFound};
  std::int64_t size = 0;
  const ErrorCode measured =
      Call([&](const Record& record) { return record.GetEndOfFile64(file_.get(), &size); });
  if (measured) return HostError{measured};
  if (static_cast<std::uintmax_t>(size) != local_size) return false;

  std::ifstream in(local, std::ios::binary);
  std::string theirs(kBlockSize, '\0');
  bool same = true;
  const ErrorCode error = ReadBlocks([&](std::string_view block) {
    if (!same) return;
    if (!in.read(theirs.data(), std::ssize(block))) throw HostError{velmora::kFileErrorIo};
    same = block == std::string_view(theirs.data(), block.size());
  });
  if (error) return HostError{error};
  return same;
}

ErrorCode Document::Save() const {
  return Call([&](const Record& record) { return record.HardFlush(file_.get()); });
}

ErrorCode Document::Close() {
  Call([&](const Record& record) { return record.OfferCheckInOrDiscard(path_.get()); });
  return file_ ? file_.get_deleter()(file_.release()) : kNoError;
}

}  // namespace standin
