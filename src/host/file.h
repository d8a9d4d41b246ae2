// Open files of the host's file systems.

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/owner.h"
#include "host/path.h"
#include "velmora/file_system.h"

namespace cirrolink::host {

// Every operation raises when it fails, and on a null file: an error never passes for the end of
// the file, or for a write that was done.
class FileView : public View<velmora::HostFile> {
 public:
  using View::View;

  // At most `buffer.size()` bytes; 0 at the end of the file.
  std::size_t Read(std::span<char> buffer) const;
  // Fills `buffer` from `position` on, and leaves the file's own position where it was.
  void ReadAt(std::int64_t position, std::span<char> buffer) const;
  std::string ReadRange(std::int64_t position, std::size_t count) const;

  // One write, which may take fewer bytes than it is given.
  std::size_t WriteSome(std::string_view bytes) const;
  void Write(std::string_view bytes) const;
  void Flush() const;

  std::int64_t Position() const;
  void Seek(std::int64_t position) const;
  std::int64_t Size() const;
  void Resize(std::int64_t size) const;
  // Empties the file and goes to its start.
  void Clear() const;

  // Has the host write the whole content to a new file.
  void CopyTo(PathView destination) const;

  // Null when the host does not tell.
  Path AcquirePath() const;
};

void CloseFile(FileView file) noexcept;
using File = Owner<FileView, CloseFile>;

// Whether the host has said, since this was made, that the disk had no room for what the module
// wrote through these functions: bytes or a size, a copy, or a new file. A connector's result says
// only that it failed, however far down the write was; this says why.
class DiskFullNotice {
 public:
  DiskFullNotice();
  bool given() const;

 private:
  std::int64_t notes_at_start_;
};

// Null when the file cannot be opened.
File OpenFile(PathView path, velmora::OpenMode mode);

inline constexpr velmora::OpenMode kReadWriteCreate =
    velmora::kOpenRead | velmora::kOpenWrite | velmora::kOpenCreate;

// An open file that is removed from the disk when it is closed.
class TempFile : public FileView {
 public:
  TempFile() = default;
  TempFile(TempFile&& other) noexcept { *this = std::move(other); }
  TempFile& operator=(TempFile&& other) noexcept;
  ~TempFile() { Remove(); }

  // A new empty file, open for reading and writing; null when the host cannot make one.
  static TempFile Create(velmora::HostFileSystem file_system);
  // As Create, in the folder of `sibling`, so that the file can take its place.
  static TempFile CreateBeside(PathView sibling);

  PathView path() const { return path_; }

  // Asks the host to move the file to `path`, in place of any file there. When it will not, the
  // file stays where it is, and this answers false.
  bool MoveTo(Path path);

  // Closes the file and leaves it on the disk, for whoever gets its path.
  [[nodiscard]] Path Keep();

 private:
  static TempFile Open(Path path);
  void Remove() noexcept;

  Path path_;
};

// Asks the host to move the file at `from` to `to`, as TempFile::MoveTo does. When it will not, the
// file stays where it is, and this answers false.
bool MoveFile(PathView from, Path to);

// The size of the blocks in which a file of `file_size` bytes is copied.
std::size_t CopyBlockSize(std::int64_t file_size);

// Calls `consume` with the whole of `file`, block by block. The file keeps its position.
template <class Consume>
void ForEachBlock(FileView file, Consume consume) {
  const std::int64_t size = file.Size();
  std::string block(CopyBlockSize(size), '\0');
  for (std::int64_t done = 0; done < size; done += std::ssize(block)) {
    if (size - done < std::ssize(block)) block.resize(static_cast<std::size_t>(size - done));
    file.ReadAt(done, block);
    consume(std::string_view(block));
  }
}

}  // namespace cirrolink::host
