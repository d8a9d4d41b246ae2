#include "filesystem/byte_operations.h"

#include <cstddef>
#include <limits>

#include "filesystem/open_file.h"
#include "host/tables.h"

namespace cirrolink {

using velmora::ErrorCode;
using velmora::FileSysFile;

namespace {

host::FileView WorkingCopy(FileSysFile file) { return FileHandle::Get(file).hostFile; }

template <class Value>
Value* Given(Value* argument) {
  if (!argument) host::RaiseHostError(velmora::kErrorUnspecified);
  return argument;
}

OpenFileRecord& OpenedFor(velmora::OpenMode access, FileSysFile file) {
  OpenFileRecord& record = FileHandle::Get(file);
  if (!(record.openMode & access)) host::RaiseHostError(velmora::kErrorUnspecified);
  return record;
}

// Raises for a product that no buffer can hold.
std::size_t ByteCount(std::uint64_t item_size, std::uint64_t item_count) {
  constexpr std::uint64_t kLargest = std::numeric_limits<std::ptrdiff_t>::max();
  host::Require(item_count == 0 || item_size <= kLargest / item_count);
  return item_size * item_count;
}

template <class Move>
std::int64_t MoveBytes(ErrorCode* error, Move move) {
  std::size_t count = 0;
  const ErrorCode outcome = host::Attempt([&] { count = move(); });
  if (error) *error = outcome;
  return static_cast<std::int64_t>(count);
}

}  // namespace

std::int64_t ReadBytes(void* buffer, std::uint64_t item_size, std::uint64_t item_count,
                       FileSysFile file, ErrorCode* error) noexcept {
  return MoveBytes(error, [&] {
    const OpenFileRecord& record = OpenedFor(velmora::kOpenRead, file);
    return record.hostFile.Read(
        {static_cast<char*>(Given(buffer)), ByteCount(item_size, item_count)});
  });
}

std::int64_t WriteBytes(const void* bytes, std::uint64_t item_size, std::uint64_t item_count,
                        FileSysFile file, ErrorCode* error) noexcept {
  return MoveBytes(error, [&] {
    OpenFileRecord& record = OpenedFor(velmora::kOpenWrite, file);
    const std::size_t count = record.hostFile.WriteSome(
        {static_cast<const char*>(Given(bytes)), ByteCount(item_size, item_count)});
    if (count > 0) record.dirty = true;
    return count;
  });
}

ErrorCode GetPositionLimit(std::int64_t* limit) noexcept {
  if (limit) *limit = std::numeric_limits<std::int64_t>::max();
  return velmora::kNoError;
}

void FlushFile(FileSysFile file) { WorkingCopy(file).Flush(); }

void SetPosition(FileSysFile file, std::uint32_t position) {
  host::VelmSupport().SetFilePosition(WorkingCopy(file).get(), position);
}

void GetPosition(FileSysFile file, std::uint32_t* position) {
  std::uint32_t& answer = *Given(position);
  answer = host::VelmSupport().GetFilePosition(WorkingCopy(file).get());
}

void SetEndOfFile(FileSysFile file, std::uint32_t size) {
  host::VelmSupport().SetFileEnd(WorkingCopy(file).get(), size);
  FileHandle::Get(file).dirty = true;
}

void GetEndOfFile(FileSysFile file, std::uint32_t* size) {
  std::uint32_t& answer = *Given(size);
  answer = host::VelmSupport().GetFileSize(WorkingCopy(file).get());
}

void SetPosition64(FileSysFile file, std::int64_t position) { WorkingCopy(file).Seek(position); }

void GetPosition64(FileSysFile file, std::int64_t* position) {
  std::int64_t& answer = *Given(position);
  answer = WorkingCopy(file).Position();
}

void SetEndOfFile64(FileSysFile file, std::int64_t size) {
  WorkingCopy(file).Resize(size);
  FileHandle::Get(file).dirty = true;
}

void GetEndOfFile64(FileSysFile file, std::int64_t* size) {
  std::int64_t& answer = *Given(size);
  answer = WorkingCopy(file).Size();
}

}  // namespace cirrolink
