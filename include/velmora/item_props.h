// How the host describes a moment in time and an item of any file system.

#pragma once

#include "velmora/types.h"

namespace velmora {

struct HostTimeRecord {
  std::uint16_t year;
  std::uint16_t month;
  std::uint16_t day;
  std::uint16_t hour;
  std::uint16_t minute;
  std::uint16_t second;
  std::uint16_t millisecond;
  std::uint16_t day_of_week;  // 0 is Monday.
  std::int16_t utc_offset;    // In half hours.

  bool operator==(const HostTimeRecord&) const = default;
};
static_assert(sizeof(HostTimeRecord) == 18);

struct HostItemPropsRecord {
  std::uint64_t size = sizeof(HostItemPropsRecord);
  Bool16 exists = 0;
  Bool16 is_folder = 0;
  std::uint16_t reserved = 0;
  Bool16 read_only = 0;
  Bool16 has_creation_time = 0;
  HostTimeRecord creation_time = {};
  Bool16 has_modification_time = 0;
  HostTimeRecord modification_time = {};
  std::uint32_t file_size_low = 0;
  std::uint32_t file_size_high = 0;
  std::uint32_t child_count = 0;  // As far as it is known; all bits set when it is not.
  std::uint8_t padding[12] = {};
};
static_assert(sizeof(HostItemPropsRecord) == 80);
static_assert(offsetof(HostItemPropsRecord, exists) == 8);
static_assert(offsetof(HostItemPropsRecord, is_folder) == 10);
static_assert(offsetof(HostItemPropsRecord, read_only) == 14);
static_assert(offsetof(HostItemPropsRecord, has_creation_time) == 16);
static_assert(offsetof(HostItemPropsRecord, creation_time) == 18);
static_assert(offsetof(HostItemPropsRecord, has_modification_time) == 36);
static_assert(offsetof(HostItemPropsRecord, modification_time) == 38);
static_assert(offsetof(HostItemPropsRecord, file_size_low) == 56);
static_assert(offsetof(HostItemPropsRecord, file_size_high) == 60);
static_assert(offsetof(HostItemPropsRecord, child_count) == 64);
static_assert(offsetof(HostItemPropsRecord, padding) == 68);

}  // namespace velmora
