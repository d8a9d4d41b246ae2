#include "host/stream.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink::host {

std::size_t StreamView::Read(std::span<char> buffer) const {
  if (!handle_) return 0;
  Require(buffer.size() <= std::numeric_limits<std::int32_t>::max());
  const std::int32_t count =
      VelmSupport().ReadStream(buffer.data(), 1, static_cast<std::int32_t>(buffer.size()), handle_);
  if (count < 0) RaiseHostError(velmora::kFileErrorIo);
  return static_cast<std::size_t>(count);
}

std::string StreamView::ReadAll(std::size_t limit) const {
  std::string bytes;
  std::array<char, 4096> block;
  while (bytes.size() < limit) {
    const std::size_t count =
        Read(std::span(block).first(std::min(block.size(), limit - bytes.size())));
    if (count == 0) break;
    // Grown as append would grow it, but never past the limit: a long stream read up to its
    // limit holds no more memory than that. A string's own reserve may double.
    if (bytes.size() + count > bytes.capacity()) {
      std::string grown;
      grown.reserve(std::min(limit, std::max(bytes.size() + count, 2 * bytes.capacity())));
      grown.append(bytes);
      bytes.swap(grown);
    }
    bytes.append(block.data(), count);
  }
  return bytes;
}

void CloseStream(StreamView stream) noexcept {
  Attempt([&] { VelmSupport().CloseStream(stream.get()); });
}

Stream OpenMemoryStream(std::string_view bytes) {
  Require(bytes.size() <= std::numeric_limits<std::uint32_t>::max());
  return Stream(
      Made(VelmSupport().OpenMemoryStream(bytes.data(), static_cast<std::uint32_t>(bytes.size()))));
}

Stream OpenFileStream(FileView file) {
  Require(file.get());
  return Stream(Made(VelmSupport().OpenFileStream(file.get(), 0)));
}

Stream OpenProcStream(Reader reader) {
  const velmora::HostStreamProcs procs = {
      .read =
          [](char* buffer, std::uint32_t count, void* state) {
            return Protected(-1, [&] {
              return static_cast<std::int32_t>((*static_cast<Reader*>(state))({buffer, count}));
            });
          },
      .destroy = [](void* state) { std::default_delete<Reader>()(static_cast<Reader*>(state)); },
  };
  auto state = std::make_unique<Reader>(std::move(reader));
  Stream stream(Made(VelmSupport().OpenProcStream(&procs, state.get())));
  [[maybe_unused]] const Reader* now_the_streams = state.release();
  return stream;
}

}  // namespace cirrolink::host
