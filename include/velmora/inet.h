// The table "InetAxes".

#pragma once

#include "velmora/item_props.h"

namespace velmora {

struct InetAxesTable {
  // Reads an RFC 3339 date and time. Raises when the text is none.
  void (*ParseDateText)(const char* text, HostTimeRecord* time);
};

}  // namespace velmora
