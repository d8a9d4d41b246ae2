/*
 * Computes a digest on one of two paths, chosen once in the constructor. A null system_ means
 * quickXorHash, which gathers its state in quick_xor_; otherwise Update and Finish pass everything
 * on to the system's implementation.
 */
#include "standin/http/digest.h"

#include <algorithm>
#include <cstring>

namespace standin::http {

Digest::Digest(DigestKind kind) {
  if (kind != DigestKind::kQuickXor) system_ = StartSystem(kind);
}

// System is incomplete here. That is enough, since SystemEnd's operator, defined beside System,
// does the deleting.
Digest::~Digest() = default;

void Digest::Update(std::string_view bytes) {
  if (system_) {
    UpdateSystem(*system_, bytes);
  } else {
    quick_xor_.Update(bytes);
  }
}

std::string Digest::Finish() { return system_ ? FinishSystem(*system_) : quick_xor_.Finish(); }

void Digest::QuickXor::Update(std::string_view bytes) {
  length += bytes.size();
  const auto one_by_one = [&](std::size_t count) {
    for (const char byte : bytes.substr(0, count)) {
      places[next] ^= static_cast<unsigned char>(byte);
      next = next + 1 == places.size() ? 0 : next + 1;
    }
    bytes.remove_prefix(count);
  };
  // Fills up a round begun earlier, so that the loop below starts at place 0. With next at 150 and
  // 30 bytes, ten go here and twenty are left for the last call.
  one_by_one(next == 0 ? 0 : std::min(places.size() - next, bytes.size()));
  // Whole rounds of places, eight of them at a time.
  for (; bytes.size() >= places.size(); bytes.remove_prefix(places.size())) {
    // 160 is a multiple of 8, so whole words fit. XOR mixes no bytes, so the machine's byte order
    // does not matter, and memcpy allows any alignment.
    for (std::size_t at = 0; at < places.size(); at += sizeof(std::uint64_t)) {
      std::uint64_t word, add;
      std::memcpy(&word, places.data() + at, sizeof word);
      std::memcpy(&add, bytes.data() + at, sizeof add);
      word ^= add;
      std::memcpy(places.data() + at, &word, sizeof word);
    }
  }
  one_by_one(bytes.size());
}

std::string Digest::QuickXor::Finish() const {
  // Bit n of the register is bit n % 64 of word n / 64.
  std::array<std::uint64_t, 3> words = {};
  for (std::size_t place = 0; place < places.size(); ++place) {
    for (std::size_t bit = 0; bit < 8; ++bit) {
      if ((places[place] >> bit & 1) == 0) continue;
      // Place 15 starts at 165, so its bit 3 wraps round to bit 8 of the register.
      const std::size_t at = (11 * place + bit) % 160;
      words[at / 64] ^= std::uint64_t{1} << (at % 64);
    }
  }
  std::string bytes;
  for (std::size_t i = 0; i < 20; ++i) bytes += static_cast<char>(words[i / 8] >> (8 * (i % 8)));
  // The length goes into the last 8 of the 20 bytes, lowest first: 256 flips the lowest bit of
  // byte 13.
  for (std::size_t i = 0; i < 8; ++i) bytes[12 + i] ^= static_cast<char>(length >> (8 * i));
  return bytes;
}

}  // namespace standin::http
