// Serves a Handler over TLS on a free loopback port, from construction to destruction.

#pragma once

#include <filesystem>
#include <memory>

#include "standin/http/message.h"

namespace standin {

// The Handler is called on the server's threads, one call at a time, and only once a request has
// arrived whole. It gets the address, the headers and the body as they were sent. No reply, or a
// body that breaks off, drops the connection. A reply's body is read while other calls go on.
//
// Every server has a certificate authority of its own, which vouches for whatever host name a
// client asks for. To a client that trusts another server's authority it is an impostor.
class TlsServer {
 public:
  explicit TlsServer(http::Handler handler);  // Throws when it cannot listen.
  ~TlsServer();

  int port() const;
  int connections_accepted() const;

  // Writes the authority's certificate to `folder`/ca.pem, and then `folder`/port. Each file
  // appears whole. Throws on failure.
  void Announce(const std::filesystem::path& folder) const;

 private:
  class Listener;
  std::unique_ptr<Listener> listener_;
};

}  // namespace standin
