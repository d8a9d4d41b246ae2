#include "host/file.h"

#include <algorithm>
#include <limits>

#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink::host {
namespace {

velmora::HostFile Opened(const FileView& file) {
  Require(file.get());
  return file.get();
}

std::int32_t CountForHost(std::size_t count) {
  return static_cast<std::int32_t>(
      std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
}

// How often the host has said that the disk was full. Every call is made on the host's thread.
std::int64_t disk_full_notes = 0;

velmora::ErrorCode Noted(velmora::ErrorCode error) {
  if (error == velmora::kFileErrorDiskFull) ++disk_full_notes;
  return error;
}

// Runs a host call that may raise, and raises again what it raised.
template <class Call>
void Watched(Call call) {
  if (const velmora::ErrorCode error = Noted(Attempt(call))) RaiseHostError(error);
}

}  // namespace

std::size_t FileView::Read(std::span<char> buffer) const {
  const std::int32_t count =
      VelmSupport().ReadFile(Opened(*this), buffer.data(), CountForHost(buffer.size()));
  if (count < 0) RaiseHostError(velmora::kFileErrorIo);
  return static_cast<std::size_t>(count);
}

void FileView::ReadAt(std::int64_t position, std::span<char> buffer) const {
  const std::int64_t saved_position = Position();
  const velmora::ErrorCode error = Attempt([&] {
    Seek(position);
    while (!buffer.empty()) {
      const std::size_t count = Read(buffer);
      if (count == 0) RaiseHostError(velmora::kFileErrorIo);
      buffer = buffer.subspan(count);
    }
  });
  Seek(saved_position);
  if (error) RaiseHostError(error);
}

std::string FileView::ReadRange(std::int64_t position, std::size_t count) const {
  std::string bytes(count, '\0');
  ReadAt(position, bytes);
  return bytes;
}

std::size_t FileView::WriteSome(std::string_view bytes) const {
  std::int32_t count = -1;
  Watched([&] {
    count = VelmSupport().WriteFile(Opened(*this), bytes.data(), CountForHost(bytes.size()));
  });
  if (count < 0) RaiseHostError(velmora::kFileErrorWrite);
  return static_cast<std::size_t>(count);
}

void FileView::Write(std::string_view bytes) const {
  while (!bytes.empty()) {
    const std::size_t count = WriteSome(bytes);
    if (count == 0) RaiseHostError(velmora::kFileErrorWrite);
    bytes.remove_prefix(count);
  }
}

void FileView::Flush() const {
  Watched([&] { VelmSupport().FlushFile(Opened(*this)); });
}

std::int64_t FileView::Position() const { return VelmSupport().GetFilePosition64(Opened(*this)); }

void FileView::Seek(std::int64_t position) const {
  VelmSupport().SetFilePosition64(Opened(*this), position);
}

std::int64_t FileView::Size() const {
  const std::int64_t size = VelmSupport().GetFileSize64(Opened(*this));
  if (size < 0) RaiseHostError(velmora::kFileErrorIo);
  return size;
}

void FileView::Resize(std::int64_t size) const {
  Watched([&] { VelmSupport().SetFileEnd64(Opened(*this), size); });
}

void FileView::Clear() const {
  Seek(0);
  Resize(0);
}

void FileView::CopyTo(PathView destination) const {
  Require(destination.get());
  const velmora::ErrorCode error =
      Noted(CoreTool().CopyFileToPath(Opened(*this), destination.file_system(), destination.get()));
  if (error) RaiseHostError(error);
}

Path FileView::AcquirePath() const {
  const velmora::HostFileSystem file_system = VelmSupport().GetFileSystemOfFile(Opened(*this));
  return Path({file_system, VelmSupport().AcquirePathOfFile(handle_)});
}

void CloseFile(FileView file) noexcept {
  Attempt([&] { VelmSupport().CloseFile(file.get()); });
}

File OpenFile(PathView path, velmora::OpenMode mode) {
  if (!path) return {};
  velmora::HostFile file = nullptr;
  const velmora::ErrorCode error = Noted(Attempt([&] {
    const velmora::ErrorCode answer =
        VelmSupport().OpenFile(path.file_system(), path.get(), mode, &file);
    if (answer) RaiseHostError(answer);
  }));
  return File(error ? nullptr : file);
}

DiskFullNotice::DiskFullNotice() : notes_at_start_(disk_full_notes) {}

bool DiskFullNotice::given() const { return disk_full_notes > notes_at_start_; }

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Remove();
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

TempFile TempFile::Create(velmora::HostFileSystem file_system) {
  return Open(NewTempPath(file_system));
}

TempFile TempFile::CreateBeside(PathView sibling) { return Open(NewPathBeside(sibling)); }

TempFile TempFile::Open(Path path) {
  TempFile file;
  file.path_ = std::move(path);
  file.handle_ = OpenFile(file.path_, kReadWriteCreate).Release();
  if (!file || Attempt([&] { file.Clear(); })) return {};
  return file;
}

bool TempFile::MoveTo(Path path) {
  if (!path || Attempt([&] { CoreTool().PassPathName(Opened(*this), path.get()); })) return false;
  path_ = std::move(path);
  return true;
}

bool MoveFile(PathView from, Path to) {
  const File file = OpenFile(from, velmora::kOpenRead);
  return file && to && !Attempt([&] { CoreTool().PassPathName(Opened(file), to.get()); });
}

Path TempFile::Keep() {
  const File closed(std::exchange(handle_, nullptr));
  return std::move(path_);
}

void TempFile::Remove() noexcept { Keep().RemoveFile(); }

std::size_t CopyBlockSize(std::int64_t file_size) {
  constexpr std::int64_t kSmallest = 4096;
  constexpr std::int64_t kLargest = 524288;
  return static_cast<std::size_t>(file_size > 0 ? std::clamp(file_size / 100, kSmallest, kLargest)
                                                : kLargest);
}

}  // namespace cirrolink::host
