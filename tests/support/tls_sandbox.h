#pragma once

#include "standin/curl/curl_transport.h"
#include "standin/server/tls_server.h"
#include "tests/support/scratch_folder.h"

namespace cirrolink {

// Puts real TLS between the host and a Handler, inside the test's process. Not in the Windows
// build.
//
//   const TlsSandbox sandbox([&](const auto& request) { return services.Handle(request); });
//   host().web().UseSandbox(sandbox.Transport());
class TlsSandbox {
 public:
  explicit TlsSandbox(standin::http::Handler handler) : server_(std::move(handler)) {
    server_.Announce(folder());
  }

  standin::http::Handler Transport() const { return standin::MakeCurlTransport({route()}); }

  standin::SandboxRoute route() const { return standin::SandboxRoute::FromFolder(folder()); }
  // What "velmora-host --sandbox" takes.
  const std::filesystem::path& folder() const { return folder_.path(); }
  const standin::TlsServer& server() const { return server_; }

 private:
  ScratchFolder folder_;
  standin::TlsServer server_;
};

}  // namespace cirrolink
