// The transport that reaches real servers, or a sandbox, through libcurl.

#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "standin/http/message.h"

namespace standin {

// Where a sandbox listens, and the one authority that is trusted to vouch for it.
struct SandboxRoute {
  int port = 0;
  std::filesystem::path authority_file;

  // From the files "port" and "ca.pem" of a running sandbox's folder. Throws when they are missing.
  static SandboxRoute FromFolder(const std::filesystem::path& folder);
};

struct CurlOptions {
  // When set, every host name leads there and no proxy is used: nothing leaves the machine.
  std::optional<SandboxRoute> sandbox;
  // An exchange fails when it has waited this long without a byte moving either way.
  std::chrono::milliseconds stall_timeout = std::chrono::seconds(60);
  // When set, an exchange under way fails within a tenth of a second of this answering true. One
  // that begins after that is what the command sends to clear up after itself, such as the end of
  // an upload session: it goes, but fails once it has taken `clear_up_timeout` in all.
  std::function<bool()> cancelled;
  std::chrono::milliseconds clear_up_timeout = std::chrono::seconds(5);
};

// Each call makes one request and follows no redirect. It returns as soon as the reply's headers
// are in; the reply's body is fetched as it is read. Certificates are always verified, and
// connections are kept for later calls. For one thread at a time.
http::Handler MakeCurlTransport(CurlOptions options = {});

}  // namespace standin
