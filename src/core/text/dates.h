// The services' date texts, and the host's time record.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "velmora/item_props.h"

namespace cirrolink {

// Reads "D:YYYYMMDDHHmmSS.fff+HH'mm'". The "D:" is optional, the text may end anywhere after the
// year, and without an offset the time is local. At the first malformed field this answers false,
// and `record` holds the fields before it.
bool ParsePdfDate(std::string_view text, velmora::HostTimeRecord& record);

// Reshapes an RFC 3339 date for ParsePdfDate.
std::string DateTextForHost(std::string_view rfc3339);

// 0 is Monday.
std::uint16_t ComputeDayOfWeek(const velmora::HostTimeRecord& record);

// Local time minus UTC at this moment; 0 when the system cannot tell.
std::int16_t ComputeUtcOffsetMinutes();

// The low 32 bits of the seconds since 1970.
std::uint32_t GetCurrentTime();

}  // namespace cirrolink
