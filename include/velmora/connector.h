// The records through which the host's account screens and file browser reach a connector.

#pragma once

#include "velmora/types.h"

namespace velmora {

enum class RootPathResult : std::int16_t {
  kSuccess = 0,
  kFailure = 1,
  kSignInAgain = 3,
  kNoRoot = 4,
};

// A path that a callback hands out belongs to the file system that the connector was registered
// with, and is the host's to dispose of.
struct HostConnectorRecord {
  std::uint64_t size;
  HostText key;
  HostText display_name;
  // Signs in, stores the account and sets `account_id` to its id. `parameters` may be null.
  Bool16 (*add_account)(HostText key, HostText account_id, HostCabinet parameters);
  // When this answers true the host removes the account from its store.
  Bool16 (*unlink_account)(HostText key, HostText account_id);
  Bool16 (*is_enabled)(HostText key);
  void* reserved_48;
  RootPathResult (*get_root_path)(HostText key, HostText account_id, HostPath* path);
  void* reserved_64;
  std::uint32_t registration_flag;
  // Null unless the host has a connector API version.
  Bool16 (*get_item_path)(const char* key, const char* account_id, const char* item,
                          HostPath* path);
  // Null unless the host's metadata cache is on. Such a host lists a folder page by page: it
  // starts with set_sort_order, which also forgets any earlier listing of the account, and then
  // enumerates the folder again for as long as has_next_page says so.
  Bool16 (*has_next_page)(HostPath path);
  Bool16 (*set_sort_order)(HostPath path, const char* field, const char* order);
};
static_assert(sizeof(HostConnectorRecord) == 104);
static_assert(offsetof(HostConnectorRecord, key) == 8);
static_assert(offsetof(HostConnectorRecord, display_name) == 16);
static_assert(offsetof(HostConnectorRecord, add_account) == 24);
static_assert(offsetof(HostConnectorRecord, unlink_account) == 32);
static_assert(offsetof(HostConnectorRecord, is_enabled) == 40);
static_assert(offsetof(HostConnectorRecord, get_root_path) == 56);
static_assert(offsetof(HostConnectorRecord, registration_flag) == 72);
static_assert(offsetof(HostConnectorRecord, get_item_path) == 80);
static_assert(offsetof(HostConnectorRecord, has_next_page) == 88);
static_assert(offsetof(HostConnectorRecord, set_sort_order) == 96);

struct HostConnectorUrlRecord {
  std::uint64_t size;
  // Reads "fileUrl" from the parameters and answers 1 when it has written "accessToken".
  std::int16_t (*open_by_url)(HostText key, HostText account_id, HostCabinet parameters);
};
static_assert(sizeof(HostConnectorUrlRecord) == 16);
static_assert(offsetof(HostConnectorUrlRecord, open_by_url) == 8);

}  // namespace velmora
