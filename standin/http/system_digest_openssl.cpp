/*
 * Computes SHA-1, MD5 or SHA-256 through OpenSSL's EVP interface. The constructor sets up a
 * context, Update feeds it and Finish takes the result out, with an exception for each OpenSSL
 * call that fails.
 */
#include <openssl/evp.h>

#include <new>
#include <stdexcept>

#include "standin/http/system_digest.h"

namespace standin::http {

// Defined here so that users of the header need no OpenSSL headers.
struct SystemDigest::Handles {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(),
                                                                  &EVP_MD_CTX_free};
};

namespace {

const EVP_MD* TypeOf(SystemDigestKind kind) {
  switch (kind) {
    case SystemDigestKind::kSha1:
      return EVP_sha1();
    case SystemDigestKind::kMd5:
      return EVP_md5();
    case SystemDigestKind::kSha256:
      return EVP_sha256();
  }
  // Reached only by a value outside the enum.
  throw std::invalid_argument("no system digest of that kind");
}

}  // namespace

SystemDigest::SystemDigest(SystemDigestKind kind) : handles_(std::make_unique<Handles>()) {
  if (!handles_->context) throw std::bad_alloc();
  // If this throws, handles_ is already built and frees the context, although the class's own
  // destructor does not run.
  if (EVP_DigestInit_ex(handles_->context.get(), TypeOf(kind), nullptr) != 1) {
    throw std::runtime_error("OpenSSL cannot start a digest");
  }
}

// Defaulted here and not in the header, because unique_ptr can delete Handles only where the type
// is complete.
SystemDigest::~SystemDigest() = default;

void SystemDigest::Update(std::string_view bytes) {
  if (EVP_DigestUpdate(handles_->context.get(), bytes.data(), bytes.size()) != 1) {
    throw std::runtime_error("OpenSSL cannot go on with a digest");
  }
}

std::string SystemDigest::Finish() {
  std::string digest(EVP_MAX_MD_SIZE, '\0');
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(handles_->context.get(), reinterpret_cast<unsigned char*>(digest.data()),
                         &size) != 1) {
    throw std::runtime_error("OpenSSL cannot finish a digest");
  }
  // Cuts the buffer from OpenSSL's maximum to the bytes written, such as 16 for MD5.
  digest.resize(size);
  return digest;
}

}  // namespace standin::http
