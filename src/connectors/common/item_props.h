#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "velmora/item_props.h"

namespace cirrolink {

// What the host is told about an item that exists.
struct ItemFacts {
  bool is_folder = false;
  bool read_only = false;
  std::optional<velmora::HostTimeRecord> created;
  std::optional<velmora::HostTimeRecord> modified;
  std::int64_t size = 0;  // Negative counts as 0.
  std::uint32_t child_count = 0;
};

velmora::HostItemPropsRecord MakeItemProps(const ItemFacts& facts);

// A service's RFC 3339 date as far as it can be read; nothing for an empty text. The first reads it
// itself, the second leaves it to the host when the host can. Neither raises.
std::optional<velmora::HostTimeRecord> ReadDate(const std::string& text);
std::optional<velmora::HostTimeRecord> ReadDateThroughHost(const std::string& text);

}  // namespace cirrolink
