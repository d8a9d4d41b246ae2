// The published quickXorHash vectors of tests/data/quickxorhash.tsv, for the module's hash and the
// stand-in's alike. A test target that includes this defines CIRROLINK_TEST_DATA.

#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace cirrolink::testing_support {

struct QuickXorVector {
  std::string input;  // The bytes.
  std::string hash;   // In base64, as published.
};

// Any base64, without the strictness of a digest's.
inline std::string DecodeBase64(std::string_view text) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  std::uint32_t bits = 0;
  int pending = 0;
  for (const char c : text.substr(0, text.find('='))) {
    bits = bits << 6 | static_cast<std::uint32_t>(kDigits.find(c));
    if ((pending += 6) >= 8) bytes += static_cast<char>(bits >> (pending -= 8));
  }
  return bytes;
}

// Each row holds size, input and hash; an input that is not base64 names the bytes (7·i + 3) mod
// 256. A row whose input is not of its size is left out, for the caller's count to show.
inline std::vector<QuickXorVector> ReadQuickXorVectors() {
  std::ifstream file(CIRROLINK_TEST_DATA "/quickxorhash.tsv");
  std::vector<QuickXorVector> vectors;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line.starts_with('#')) continue;
    std::istringstream fields(line);
    std::string size, input, hash;
    std::getline(fields, size, '\t');
    std::getline(fields, input, '\t');
    std::getline(fields, hash, '\t');
    std::string bytes(std::stoul(size), '\0');
    if (input.find('(') == std::string::npos) {
      bytes = DecodeBase64(input);
    } else {
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((7 * i + 3) % 256);
      }
    }
    if (bytes.size() == std::stoul(size)) vectors.push_back({std::move(bytes), hash});
  }
  return vectors;
}

}  // namespace cirrolink::testing_support
