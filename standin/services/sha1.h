// SHA-1 (FIPS 180-4), the checksum that Box gives of a file's content.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

class Sha1 {
 public:
  void Update(std::string_view bytes);
  // As 40 lower-case hexadecimal digits. Call it once, after the last Update.
  std::string Hex();

 private:
  void Compress(std::string_view block);

  std::array<std::uint32_t, 5> state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                         0xC3D2E1F0};
  std::string block_;  // What is left over of a block.
  std::uint64_t length_ = 0;
};

inline std::string Sha1Hex(std::string_view bytes) {
  Sha1 hash;
  hash.Update(bytes);
  return hash.Hex();
}

}  // namespace standin
