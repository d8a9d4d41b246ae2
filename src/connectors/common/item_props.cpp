#include "connectors/common/item_props.h"

#include <algorithm>

#include "core/text/dates.h"
#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink {

using velmora::HostTimeRecord;

velmora::HostItemPropsRecord MakeItemProps(const ItemFacts& facts) {
  const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(facts.size, 0));
  return {.exists = true,
          .is_folder = facts.is_folder,
          .read_only = facts.read_only,
          .has_creation_time = facts.created.has_value(),
          .creation_time = facts.created.value_or(HostTimeRecord()),
          .has_modification_time = facts.modified.has_value(),
          .modification_time = facts.modified.value_or(HostTimeRecord()),
          .file_size_low = static_cast<std::uint32_t>(size),
          .file_size_high = static_cast<std::uint32_t>(size >> 32),
          .child_count = facts.child_count};
}

std::optional<HostTimeRecord> ReadDate(const std::string& text) {
  if (text.empty()) return std::nullopt;
  HostTimeRecord time = {};
  ParsePdfDate(DateTextForHost(text), time);
  return time;
}

std::optional<HostTimeRecord> ReadDateThroughHost(const std::string& text) {
  if (text.empty() || !host::InetAxes()) return ReadDate(text);

  constexpr std::size_t kLongestForHost = 255;
  HostTimeRecord time = {};
  host::Attempt(
      [&] { host::InetAxes()->ParseDateText(text.substr(0, kLongestForHost).c_str(), &time); });
  return time;
}

}  // namespace cirrolink
