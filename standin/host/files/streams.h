#pragma once

#include <functional>
#include <span>
#include <string>

#include "standin/host/files/files.h"
#include "standin/host/runtime/handles.h"

namespace standin {

// Read streams.
class Streams {
 public:
  // Fills the start of a buffer and answers how much of it, 0 at the end. A read error is a thrown
  // HostError.
  using Reader = std::function<std::size_t(std::span<char> buffer)>;

  Streams(Runtime& runtime, Files& files);

  velmora::HostStream Open(Reader reader);
  // These throw HostError for a dead handle, and for a read error.
  std::size_t Read(velmora::HostStream stream, std::span<char> buffer);
  std::string ReadAll(velmora::HostStream stream);
  void Close(velmora::HostStream stream);

  std::size_t live() const { return handles_.live(); }

 private:
  struct Stream {
    Reader read;
    std::function<void()> on_close;
  };

  velmora::HostStream OpenProcs(const velmora::HostStreamProcs& procs, void* state);

  Frames& frames_;
  Handles<velmora::HostStream, Stream> handles_;
};

}  // namespace standin
