/*
 * Supplies the system half of Digest through OpenSSL's EVP interface. StartSystem makes and
 * initialises a context, UpdateSystem feeds it, and FinishSystem takes the result out. A failing
 * OpenSSL call becomes an exception.
 */
#include <openssl/evp.h>

#include <new>
#include <stdexcept>

#include "standin/http/digest.h"

namespace standin::http {

// Owns the context through its own deleter, so deleting a System also frees what OpenSSL holds.
struct Digest::System {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(),
                                                                  &EVP_MD_CTX_free};
};

void Digest::SystemEnd::operator()(System* system) const { delete system; }

namespace {

const EVP_MD* TypeOf(DigestKind kind) {
  switch (kind) {
    case DigestKind::kSha1:
      return EVP_sha1();
    case DigestKind::kMd5:
      return EVP_md5();
    case DigestKind::kSha256:
      return EVP_sha256();
    case DigestKind::kQuickXor:
      break;
  }
  // Digest's constructor keeps kQuickXor away from here, so this guards against other callers and
  // values outside the enum.
  throw std::invalid_argument("no system digest of that kind");
}

}  // namespace

Digest::SystemPtr Digest::StartSystem(DigestKind kind) {
  // Held by the smart pointer from the start, so that the throws below leak nothing.
  SystemPtr system(new System);
  if (!system->context) throw std::bad_alloc();
  if (EVP_DigestInit_ex(system->context.get(), TypeOf(kind), nullptr) != 1) {
    throw std::runtime_error("OpenSSL cannot start a digest");
  }
  return system;
}

void Digest::UpdateSystem(System& system, std::string_view bytes) {
  if (EVP_DigestUpdate(system.context.get(), bytes.data(), bytes.size()) != 1) {
    throw std::runtime_error("OpenSSL cannot go on with a digest");
  }
}

std::string Digest::FinishSystem(System& system) {
  // Room for the longest digest OpenSSL has, cut afterwards to the size it reports, such as 20
  // bytes for SHA-1.
  std::string digest(EVP_MAX_MD_SIZE, '\0');
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(system.context.get(), reinterpret_cast<unsigned char*>(digest.data()),
                         &size) != 1) {
    throw std::runtime_error("OpenSSL cannot finish a digest");
  }
  digest.resize(size);
  return digest;
}

}  // namespace standin::http
