#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "standin/host/files/streams.h"
#include "standin/host/runtime/handles.h"
#include "standin/host/runtime/runtime.h"

namespace standin {

// Cursors are told by their ids, such as velmora::kCursorBusy.
class Cursor {
 public:
  explicit Cursor(Runtime& runtime);

  std::int32_t current() const { return history.empty() ? velmora::kCursorArrow : history.back(); }

  std::vector<std::int32_t> history;  // Every cursor that was set.

 private:
  velmora::HostCursor Load(std::int32_t id);

  Handles<velmora::HostCursor, std::int32_t> ids_;
  std::map<std::int32_t, velmora::HostCursor> loaded_;
};

struct Icon {
  bool is_bundle;
  std::map<std::uint16_t, std::string> images;  // The bytes of each, by state.
};

class Icons : public Handles<velmora::HostIcon, Icon> {
 public:
  Icons(Runtime& runtime, Streams& streams);
};

}  // namespace standin
