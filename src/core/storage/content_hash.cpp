/*
 * Reads digests that services state as hex or Base64, and computes the same kinds from bytes or
 * files. Both ways end in a ContentHash that holds raw bytes, so a stated hash and a computed one
 * can be compared whatever the notation was. ContentHasher keeps its running state in a variant,
 * chosen by kind when it is constructed.
 */
#include "core/storage/content_hash.h"

#include <utility>

#include "core/text/ascii.h"

namespace cirrolink {
namespace {

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Call only after IsHexDigit: other characters would give meaningless numbers. 'B' and 'b' both
// give 11.
int HexValue(char c) {
  if (IsAsciiDigit(c)) return c - '0';
  return LowerAscii(c) - 'a' + 10;
}

// Whatever is not Md5 becomes Sha1 here, so StartHash has to deal with QuickXor first.
platform::DigestAlgorithm AlgorithmOf(ContentHashKind kind) {
  return kind == ContentHashKind::Md5 ? platform::DigestAlgorithm::Md5
                                      : platform::DigestAlgorithm::Sha1;
}

std::variant<QuickXorHash, platform::Digest> StartHash(ContentHashKind kind) {
  if (kind == ContentHashKind::QuickXor) return QuickXorHash();
  return platform::Digest(AlgorithmOf(kind));
}

}  // namespace

std::size_t DigestSize(ContentHashKind kind) {
  switch (kind) {
    case ContentHashKind::QuickXor:
      return QuickXorHash::kSize;
    case ContentHashKind::Sha1:
      return 20;
    case ContentHashKind::Md5:
      return 16;
  }
  return 0;
}

std::optional<ContentHash> ContentHashFromHex(ContentHashKind kind, std::string_view text) {
  // The exact length also keeps text[i + 1] within the text. Two digits make a byte: "4f" is 4 <<
  // 4 | 15, or 79.
  if (text.size() != 2 * DigestSize(kind)) return std::nullopt;
  std::string digest;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    if (!IsHexDigit(text[i]) || !IsHexDigit(text[i + 1])) return std::nullopt;
    digest += static_cast<char>(HexValue(text[i]) << 4 | HexValue(text[i + 1]));
  }
  return ContentHash{kind, std::move(digest)};
}

std::optional<ContentHash> ContentHashFromBase64(ContentHashKind kind, std::string_view text) {
  const std::size_t size = DigestSize(kind);
  // Rounded up to whole digits: the 20 bytes of SHA-1 take 27 digits, or 28 characters with
  // padding; the 16 of MD5 take 22, or 24. Both forms are accepted.
  const std::size_t digits = (size * 8 + 5) / 6;
  const std::size_t padded = (size + 2) / 3 * 4;
  if (text.size() == padded) {
    if (text.find_first_not_of('=', digits) != std::string_view::npos) return std::nullopt;
    text = text.substr(0, digits);
  }
  if (text.size() != digits) return std::nullopt;

  std::string digest;
  std::uint32_t bits = 0;
  int pending = 0;
  for (const char c : text) {
    const std::size_t value = kBase64.find(c);
    if (value == std::string_view::npos) return std::nullopt;
    // "TW" adds 19 and then 22, which makes 1238 in 12 bits. The upper 8 give the byte 77, and the
    // lower 4, worth 6, wait for the next digit.
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    pending += 6;
    if (pending >= 8) {
      pending -= 8;
      digest += static_cast<char>(bits >> pending);
      bits &= (1U << pending) - 1;
    }
  }
  // The spare bits of the last digit belong to no byte; text that sets them is not this digest.
  if (bits != 0) return std::nullopt;
  return ContentHash{kind, std::move(digest)};
}

ContentHasher::ContentHasher(ContentHashKind kind) : kind_(kind), state_(StartHash(kind)) {}

void ContentHasher::Update(std::string_view bytes) {
  std::visit([bytes](auto& hash) { hash.Update(bytes); }, state_);
}

ContentHash ContentHasher::Finish() {
  return {kind_, std::visit([](auto& hash) { return hash.Finish(); }, state_)};
}

ContentHash HashFile(host::FileView file, ContentHashKind kind) {
  ContentHasher hasher(kind);
  // Hashing block by block gives the digest of the whole file without joining the blocks in
  // memory.
  host::ForEachBlock(file, [&](std::string_view block) { hasher.Update(block); });
  return hasher.Finish();
}

}  // namespace cirrolink
