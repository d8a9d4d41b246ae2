// SHA-1, MD5 and SHA-256 from the system's cryptography: OpenSSL's libcrypto, or CNG on Windows.

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace standin::http {

enum class SystemDigestKind { kSha1, kMd5, kSha256 };

// Takes bytes in pieces of any size. Throws when the system cannot compute it.
class SystemDigest {
 public:
  explicit SystemDigest(SystemDigestKind kind);
  ~SystemDigest();
  SystemDigest(const SystemDigest&) = delete;
  SystemDigest& operator=(const SystemDigest&) = delete;

  void Update(std::string_view bytes);
  // The raw digest. Call it once, after the last Update.
  std::string Finish();

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace standin::http
