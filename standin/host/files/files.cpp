#include "standin/host/files/files.h"

#include <limits>
#include <vector>

namespace standin {
namespace {

namespace fs = std::filesystem;
using namespace velmora;
using Support = VelmSupportTable;

constexpr Raises kIoError{kFileErrorIo};
constexpr Raises kWriteError{kFileErrorWrite};

std::uint32_t To32Bits(std::int64_t value) {
  if (value > std::numeric_limits<std::uint32_t>::max()) throw HostError{kFileErrorTooLarge};
  return static_cast<std::uint32_t>(value);
}

std::int64_t NotNegative(std::int64_t value) {
  if (value < 0) throw HostError{kErrorBadArgument};
  return value;
}

}  // namespace

Files::Files(Runtime& runtime, FileSystems& file_systems, Paths& paths)
    : runtime_(runtime), handles_(runtime.misuses, "file") {
  BindOpening(file_systems, paths);
  BindContent();
  BindPositions();
}

std::size_t Files::ReadAt(HostFile file, std::int64_t position, std::span<char> buffer) {
  Faults& faults = runtime_.faults;
  if (faults.Enter(faults.Declare("ReadFile", true))) throw HostError{kFileErrorIo};
  return Local(file).disk->ReadAt(position, buffer);
}

HostFile Files::Publish(HostFileSystem file_system, HostPath path) {
  return handles_.Adopt(handles_.Add({.file_system = file_system, .published_path = path}));
}

HostFile Files::OpenOwn(HostFileSystem file_system, const fs::path& local, OpenMode mode) {
  return handles_.Adopt(handles_.Add({.file_system = file_system,
                                      .path = local,
                                      .disk = std::make_unique<os::File>(local, mode)}));
}

Files::OpenFile& Files::Local(HostFile file) {
  OpenFile& open = handles_.Get(file);
  if (!open.disk) throw HostError{kFileErrorUnsupported};
  return open;
}

void Files::Copy(HostFile source, const fs::path& destination) {
  const os::File& from = *Local(source).disk;
  const os::File to(destination, kOpenWrite | kOpenCreate);
  std::vector<char> block(1 << 18);
  std::int64_t done = 0;
  while (const std::size_t count = from.ReadAt(done, block)) {
    to.WriteAt(done, {block.data(), count});
    done += static_cast<std::int64_t>(count);
  }
  to.Resize(done);
}

void Files::BindOpening(FileSystems& file_systems, Paths& paths) {
  runtime_.BindFileOperation<&Support::OpenFile>(
      AnswersCode{kFileErrorGeneral},
      [this, &file_systems, &paths](HostFileSystem file_system, HostPath path, OpenMode mode,
                                    HostFile* file) {
        const fs::path& local = paths.Local(file_system, path);
        *file = handles_.Add({.file_system = file_system ? file_system : file_systems.default_one(),
                              .path = local,
                              .disk = std::make_unique<os::File>(local, mode)});
        return kNoError;
      });
  const auto close = [this](HostFile file) {
    handles_.Release(file);
    return kNoError;
  };
  runtime_.BindFileOperation<&Support::CloseFile>(AnswersCode{kFileErrorIo}, close, close);

  runtime_.Bind<&Support::GetFileSystemOfFile>(
      Raises{}, [this](HostFile file) { return handles_.Get(file).file_system; });
  runtime_.BindFileOperation<&Support::AcquirePathOfFile>(
      Answers{nullptr}, [this, &file_systems, &paths](HostFile file) {
        const OpenFile& open = handles_.Get(file);
        if (open.disk) return paths.Add(open.path);
        return file_systems.Track(
            file_systems.RecordOf(open.file_system).CopyPathName(open.published_path));
      });

  runtime_.BindFileOperation<&CoreToolTable::CopyFileToPath>(
      AnswersCode{kFileErrorWrite},
      [this, &paths](HostFile source, HostFileSystem file_system, HostPath destination) {
        Copy(source, paths.Local(file_system, destination));
        return kNoError;
      });
  runtime_.BindFileOperation<&CoreToolTable::PassPathName>(
      Raises{kFileErrorGeneral}, [this, &paths](HostFile file, HostPath path) {
        std::error_code error;
        fs::rename(Local(file).path, paths.Get(path), error);
        if (error) throw HostError{kFileErrorGeneral};
        Local(file).path = paths.Get(path);
      });
}

void Files::BindContent() {
  runtime_.BindFileOperation<&Support::ReadFile>(
      Answers{-1, kFileErrorIo}, [this](HostFile file, char* buffer, std::int32_t count) {
        OpenFile& open = Local(file);
        const auto read = open.disk->ReadAt(open.position, std::span(buffer, NotNegative(count)));
        open.position += static_cast<std::int64_t>(read);
        return read;
      });
  runtime_.BindFileOperation<&Support::WriteFile>(
      Answers{-1, kFileErrorWrite}, [this](HostFile file, const char* bytes, std::int32_t count) {
        OpenFile& open = Local(file);
        count = runtime_.faults.BytesToWrite(count);
        open.disk->WriteAt(open.position, std::string_view(bytes, NotNegative(count)));
        open.position += count;
        return count;
      });

  // Nothing is buffered, so only the handle is left to check.
  runtime_.BindFileOperation<&Support::FlushFile>(kWriteError,
                                                  [this](HostFile file) { Local(file); });
  runtime_.BindFileOperation<&Support::FinishFileWrite>(kWriteError,
                                                        [this](HostFile file) { Local(file); });
}

void Files::BindPositions() {
  const auto position = [this](HostFile file) { return Local(file).position; };
  const auto size = [this](HostFile file) { return Local(file).disk->Size(); };
  const auto seek = [this](HostFile file, std::int64_t to) {
    Local(file).position = NotNegative(to);
  };
  const auto resize = [this](HostFile file, std::int64_t to) { Local(file).disk->Resize(to); };

  runtime_.BindFileOperation<&Support::GetFilePosition64>(kIoError, position);
  runtime_.BindFileOperation<&Support::GetFileSize64>(kIoError, size);
  runtime_.BindFileOperation<&Support::SetFilePosition64>(kIoError, seek);
  runtime_.BindFileOperation<&Support::SetFileEnd64>(kWriteError, resize);

  runtime_.BindFileOperation<&Support::GetFilePosition>(
      kIoError, [position](HostFile file) { return To32Bits(position(file)); });
  runtime_.BindFileOperation<&Support::GetFileSize>(
      kIoError, [size](HostFile file) { return To32Bits(size(file)); });
  runtime_.BindFileOperation<&Support::SetFilePosition>(kIoError, seek);
  runtime_.BindFileOperation<&Support::SetFileEnd>(kWriteError, resize);
}

}  // namespace standin
