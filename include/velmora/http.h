// The records of the host's HTTP service.

#pragma once

#include "velmora/types.h"

namespace velmora {

// Statuses that the host itself gives a request.
inline constexpr std::int32_t kHttpNoConnection = 1500;
inline constexpr std::int32_t kHttpHostStatus1800 = 1800;

struct HostHeader {
  const char* name;
  const char* value;
};

struct HostHeaderArray {
  std::uint32_t count;
  const HostHeader* headers;  // Null when there are none.
};
static_assert(sizeof(HostHeaderArray) == 16);
static_assert(offsetof(HostHeaderArray, headers) == 8);

struct HostHeaderNames {
  std::uint32_t count;
  const char* const* names;  // Null when there are none.
};
static_assert(sizeof(HostHeaderNames) == 16);
static_assert(offsetof(HostHeaderNames, names) == 8);

// Valid during the completion callback only.
struct HostHttpResponse {
  std::uint64_t reserved;
  std::int32_t status;
  const HostHeaderArray* headers;  // May be null.
  HostStream body;                 // May be null; stays the host's.
  void* client_data;
};
static_assert(offsetof(HostHttpResponse, status) == 8);
static_assert(offsetof(HostHttpResponse, headers) == 16);
static_assert(offsetof(HostHttpResponse, body) == 24);
static_assert(offsetof(HostHttpResponse, client_data) == 32);

using HttpCompletionProc = void (*)(HostHttpResponse* response);
using HttpProgressProc = void (*)(std::uint32_t done, std::uint32_t total, void* data);

struct HostHttpRequest {
  std::uint64_t size;
  const char* method;
  const char* url;
  const HostHeaderArray* headers;
  // May be null. The host closes it in every case, and abandons the request when it cannot be read.
  HostStream body;
  HttpCompletionProc completion;
  HttpProgressProc send_progress;     // May be null.
  HttpProgressProc receive_progress;  // May be null.
  void* client_data;
  void* progress_data;
  std::uint16_t mode;
  const HostHeaderNames* wanted_headers;
};
static_assert(sizeof(HostHttpRequest) == 96);
static_assert(offsetof(HostHttpRequest, method) == 8);
static_assert(offsetof(HostHttpRequest, url) == 16);
static_assert(offsetof(HostHttpRequest, headers) == 24);
static_assert(offsetof(HostHttpRequest, body) == 32);
static_assert(offsetof(HostHttpRequest, completion) == 40);
static_assert(offsetof(HostHttpRequest, send_progress) == 48);
static_assert(offsetof(HostHttpRequest, receive_progress) == 56);
static_assert(offsetof(HostHttpRequest, client_data) == 64);
static_assert(offsetof(HostHttpRequest, progress_data) == 72);
static_assert(offsetof(HostHttpRequest, mode) == 80);
static_assert(offsetof(HostHttpRequest, wanted_headers) == 88);

}  // namespace velmora
