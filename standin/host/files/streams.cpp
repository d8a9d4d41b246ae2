#include "standin/host/files/streams.h"

#include <algorithm>
#include <array>
#include <limits>

namespace standin {

using velmora::HostStream;
using Support = velmora::VelmSupportTable;

Streams::Streams(Runtime& runtime, Files& files)
    : frames_(runtime.frames), handles_(runtime.misuses, "stream") {
  runtime.Bind<&Support::OpenMemoryStream>(
      Answers{nullptr}, [this](const char* bytes, std::uint32_t size) {
        return Open([rest = std::string_view(bytes, size)](std::span<char> buffer) mutable {
          const std::size_t count = rest.copy(buffer.data(), buffer.size());
          rest.remove_prefix(count);
          return count;
        });
      });
  runtime.BindFileOperation<&Support::OpenFileStream>(
      Answers{nullptr}, [this, &files](velmora::HostFile file, std::int64_t position) {
        return Open([&files, file, position](std::span<char> buffer) mutable {
          const std::size_t count = files.ReadAt(file, position, buffer);
          position += static_cast<std::int64_t>(count);
          return count;
        });
      });
  runtime.Bind<&Support::OpenProcStream>(
      Answers{nullptr}, [this](const velmora::HostStreamProcs* procs, void* state) {
        return OpenProcs(*procs, state);
      });
  runtime.Bind<&Support::ReadStream>(
      Answers{-1, velmora::kFileErrorIo},
      [this](char* buffer, std::int32_t item_size, std::int32_t item_count, HostStream stream) {
        if (item_size <= 0 || item_count < 0) throw HostError{velmora::kErrorBadArgument};
        const auto size = static_cast<std::size_t>(item_size);
        return Read(stream, {buffer, size * item_count}) / size;
      });
  runtime.Bind<&Support::CloseStream>(NeverFails{}, [this](HostStream stream) { Close(stream); });
}

HostStream Streams::Open(Reader reader) { return handles_.Add({std::move(reader)}); }

HostStream Streams::OpenProcs(const velmora::HostStreamProcs& procs, void* state) {
  if (procs.size != sizeof procs || !procs.read) throw HostError{velmora::kErrorBadArgument};

  const auto read = [this, procs, state](std::span<char> buffer) {
    const auto most = static_cast<std::uint32_t>(
        std::min<std::size_t>(buffer.size(), std::numeric_limits<std::int32_t>::max()));
    std::int32_t count = -1;
    frames_.Attempt([&] { count = procs.read(buffer.data(), most, state); });
    if (count < 0) throw HostError{velmora::kFileErrorIo};
    return static_cast<std::size_t>(count);
  };
  const auto destroy = [procs, state] {
    if (procs.destroy) procs.destroy(state);
  };
  return handles_.Add({read, destroy});
}

std::size_t Streams::Read(HostStream stream, std::span<char> buffer) {
  return handles_.Get(stream).read(buffer);
}

std::string Streams::ReadAll(HostStream stream) {
  std::string bytes;
  std::array<char, 4096> block;
  while (const std::size_t count = Read(stream, block)) bytes.append(block.data(), count);
  return bytes;
}

void Streams::Close(HostStream stream) {
  const Stream closed = handles_.Release(stream);
  if (closed.on_close) frames_.Attempt(closed.on_close);
}

}  // namespace standin
