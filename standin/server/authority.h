// A certificate authority that lasts as long as one server. Its key never leaves memory.

#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace standin {

template <class Object, auto Free>
struct OpenSslFree {
  void operator()(Object* object) const { Free(object); }
};
template <class Object, auto Free>
using OpenSslPtr = std::unique_ptr<Object, OpenSslFree<Object, Free>>;

class Authority {
 public:
  Authority();  // Throws when OpenSSL fails.

  // Its own certificate, for clients to trust.
  std::string Pem() const;

  // Gives a connection in its handshake a certificate for the host name that the client asks for,
  // so that no list of the services' hosts has to be kept. False on failure.
  bool Certify(SSL* connection) const noexcept;

 private:
  using Key = OpenSslPtr<EVP_PKEY, EVP_PKEY_free>;
  using Certificate = OpenSslPtr<X509, X509_free>;

  Certificate Issue(const char* subject, const Key& key, int extension,
                    const std::string& value) const;

  Key key_;
  Key server_key_;
  Certificate certificate_;
};

}  // namespace standin
