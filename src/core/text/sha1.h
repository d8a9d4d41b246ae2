// SHA-1 (FIPS 180-4), for the checksums that services give of a file's content. It is no defence
// against someone who means harm; it tells a whole download from a damaged one.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cirrolink {

class Sha1 {
 public:
  Sha1();

  // Bytes may come in pieces of any size.
  void Update(std::string_view bytes);
  // The digest of all bytes so far, as 40 lower-case hexadecimal digits. Ends the hash: call it
  // once.
  std::string HexDigest();

 private:
  void Compress(const unsigned char* block);

  std::array<std::uint32_t, 5> state_;
  std::array<unsigned char, 64> block_ = {};
  std::size_t filled_ = 0;
  std::uint64_t length_ = 0;  // In bytes.
};

inline std::string Sha1Hex(std::string_view bytes) {
  Sha1 hash;
  hash.Update(bytes);
  return hash.HexDigest();
}

}  // namespace cirrolink
