#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "standin/http/system_digest.h"

namespace standin::http {

struct SystemDigest::Handles {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::vector<UCHAR> object;  // The hash's memory, which the caller provides.
  DWORD size = 0;

  ~Handles() {
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

namespace {

void Check(NTSTATUS status) {
  if (!BCRYPT_SUCCESS(status)) throw std::runtime_error("the system cannot compute a digest");
}

LPCWSTR AlgorithmOf(SystemDigestKind kind) {
  switch (kind) {
    case SystemDigestKind::kSha1:
      return BCRYPT_SHA1_ALGORITHM;
    case SystemDigestKind::kMd5:
      return BCRYPT_MD5_ALGORITHM;
    case SystemDigestKind::kSha256:
      return BCRYPT_SHA256_ALGORITHM;
  }
  throw std::invalid_argument("no system digest of that kind");
}

DWORD Property(BCRYPT_HANDLE handle, LPCWSTR name) {
  DWORD value = 0;
  ULONG written = 0;
  Check(
      BCryptGetProperty(handle, name, reinterpret_cast<PUCHAR>(&value), sizeof value, &written, 0));
  return value;
}

}  // namespace

SystemDigest::SystemDigest(SystemDigestKind kind) : handles_(std::make_unique<Handles>()) {
  Check(BCryptOpenAlgorithmProvider(&handles_->algorithm, AlgorithmOf(kind), nullptr, 0));
  handles_->object.resize(Property(handles_->algorithm, BCRYPT_OBJECT_LENGTH));
  handles_->size = Property(handles_->algorithm, BCRYPT_HASH_LENGTH);
  Check(BCryptCreateHash(handles_->algorithm, &handles_->hash, handles_->object.data(),
                         static_cast<ULONG>(handles_->object.size()), nullptr, 0, 0));
}

SystemDigest::~SystemDigest() = default;

void SystemDigest::Update(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t count =
        std::min<std::size_t>(bytes.size(), std::numeric_limits<ULONG>::max());
    Check(BCryptHashData(handles_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                         static_cast<ULONG>(count), 0));
    bytes.remove_prefix(count);
  }
}

std::string SystemDigest::Finish() {
  std::string digest(handles_->size, '\0');
  Check(
      BCryptFinishHash(handles_->hash, reinterpret_cast<PUCHAR>(digest.data()), handles_->size, 0));
  return digest;
}

}  // namespace standin::http
