/*
 * Supplies the system half of Digest through Windows CNG. StartSystem opens a provider, asks it
 * for the sizes and creates the hash in memory of our own; UpdateSystem and FinishSystem then work
 * on that hash. A failing status becomes an exception, and System's destructor clears up however
 * far the start got.
 */
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "standin/http/digest.h"

namespace standin::http {

struct Digest::System {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::vector<UCHAR> object;  // The hash's memory, which the caller provides.
  DWORD size = 0;

  ~System() {
    // The hash goes before its provider and before `object`, which is destroyed only after this
    // body. Handles still null come from a start that failed midway.
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

void Digest::SystemEnd::operator()(System* system) const { delete system; }

namespace {

void Check(NTSTATUS status) {
  if (!BCRYPT_SUCCESS(status)) throw std::runtime_error("the system cannot compute a digest");
}

LPCWSTR AlgorithmOf(DigestKind kind) {
  switch (kind) {
    case DigestKind::kSha1:
      return BCRYPT_SHA1_ALGORITHM;
    case DigestKind::kMd5:
      return BCRYPT_MD5_ALGORITHM;
    case DigestKind::kSha256:
      return BCRYPT_SHA256_ALGORITHM;
    case DigestKind::kQuickXor:
      break;
  }
  throw std::invalid_argument("no system digest of that kind");
}

// Reads a property that is a single DWORD; both lengths asked for below are of that kind.
DWORD Property(BCRYPT_HANDLE handle, LPCWSTR name) {
  DWORD value = 0;
  ULONG written = 0;
  Check(
      BCryptGetProperty(handle, name, reinterpret_cast<PUCHAR>(&value), sizeof value, &written, 0));
  return value;
}

}  // namespace

Digest::SystemPtr Digest::StartSystem(DigestKind kind) {
  SystemPtr system(new System);
  Check(BCryptOpenAlgorithmProvider(&system->algorithm, AlgorithmOf(kind), nullptr, 0));
  // Must have its final size before the hash is created, because CNG keeps working in this memory.
  // A later resize could move it away.
  system->object.resize(Property(system->algorithm, BCRYPT_OBJECT_LENGTH));
  system->size = Property(system->algorithm, BCRYPT_HASH_LENGTH);
  Check(BCryptCreateHash(system->algorithm, &system->hash, system->object.data(),
                         static_cast<ULONG>(system->object.size()), nullptr, 0, 0));
  return system;
}

void Digest::UpdateSystem(System& system, std::string_view bytes) {
  while (!bytes.empty()) {
    // CNG takes the length as a 32-bit ULONG, so longer input goes in several pieces.
    const std::size_t count =
        std::min<std::size_t>(bytes.size(), std::numeric_limits<ULONG>::max());
    // The cast only satisfies the parameter's type; the input is not written to.
    Check(BCryptHashData(system.hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                         static_cast<ULONG>(count), 0));
    bytes.remove_prefix(count);
  }
}

std::string Digest::FinishSystem(System& system) {
  std::string digest(system.size, '\0');
  // The size passed must be the very hash length the provider stated, for instance 32 for SHA-256.
  Check(BCryptFinishHash(system.hash, reinterpret_cast<PUCHAR>(digest.data()), system.size, 0));
  return digest;
}

}  // namespace standin::http
