// The host's read streams.

#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "host/file.h"
#include "host/owner.h"
#include "velmora/types.h"

namespace cirrolink::host {

// A null stream is an empty one. A read error raises: it never passes for the end of the stream.
class StreamView : public View<velmora::HostStream> {
 public:
  using View::View;

  // At most `buffer.size()` bytes; 0 at the end.
  std::size_t Read(std::span<char> buffer) const;
  // The rest of the stream, but never more than `limit` bytes of it.
  std::string ReadAll(std::size_t limit = std::numeric_limits<std::size_t>::max()) const;
};

void CloseStream(StreamView stream) noexcept;
using Stream = Owner<StreamView, CloseStream>;

// Each of these raises when the host cannot make the stream.

// `bytes` must outlive the stream.
Stream OpenMemoryStream(std::string_view bytes);

// The whole of `file`, which must outlive the stream.
Stream OpenFileStream(FileView file);

// Fills the start of a buffer and answers how much of it, 0 at the end. An error that it raises or
// throws is a read error of the stream.
using Reader = std::function<std::size_t(std::span<char> buffer)>;
Stream OpenProcStream(Reader reader);

}  // namespace cirrolink::host
