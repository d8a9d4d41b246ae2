// The digests that the services state of a file's content, and that sign-ins ask for. SHA-1, MD5
// and SHA-256 come from the system's cryptography: OpenSSL's libcrypto, or CNG on Windows.
// quickXorHash, which no library offers, is written here.

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace standin::http {

enum class DigestKind { kQuickXor, kSha1, kMd5, kSha256 };
inline constexpr std::size_t kDigestKinds = 4;

// Takes bytes in pieces of any size. Throws when the system cannot compute it.
class Digest {
 public:
  explicit Digest(DigestKind kind);
  ~Digest();
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void Update(std::string_view bytes);
  // The raw digest. Call it once, after the last Update.
  std::string Finish();

 private:
  // quickXorHash: a 160-bit register where byte i of the content, rotated left by 11·i mod 160
  // bits, is XORed in; then the content's length. Bytes 160 apart fall on the same bits, so each
  // of the 160 places keeps the XOR of its bytes, and the register is built from them at the end.
  struct QuickXor {
    std::array<unsigned char, 160> places = {};
    std::size_t next = 0;
    std::uint64_t length = 0;

    void Update(std::string_view bytes);
    std::string Finish() const;
  };

  // Every other kind is the system's. These are defined once for each system.
  struct System;
  struct SystemEnd {
    void operator()(System* system) const;
  };
  using SystemPtr = std::unique_ptr<System, SystemEnd>;
  static SystemPtr StartSystem(DigestKind kind);
  static void UpdateSystem(System& system, std::string_view bytes);
  static std::string FinishSystem(System& system);

  QuickXor quick_xor_;
  SystemPtr system_;
};

}  // namespace standin::http
