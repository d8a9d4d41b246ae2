/*
 * Holds the shared parts of HTTP messages: header helpers and a body served from a string. ReadAll
 * drives any Body through its virtual Read, and MakeBody wraps a string so that it can be read the
 * same way.
 */
#include "standin/http/message.h"

#include <array>
#include <charconv>
#include <utility>

namespace standin::http {
namespace {

class StringBody final : public Body {
 public:
  explicit StringBody(std::string bytes) : bytes_(std::move(bytes)) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    // At the end copy finds nothing left and returns 0, the sign for the end. position_ never
    // passes the size, so copy does not throw.
    const std::size_t count = bytes_.copy(buffer.data(), buffer.size(), position_);
    position_ += count;
    return count;
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

}  // namespace

std::string ToLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<std::uint64_t> ContentLength(const Headers& headers) {
  const auto header = headers.find("Content-Length");
  if (header == headers.end()) return std::nullopt;
  const char* last = header->second.data() + header->second.size();
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(header->second.data(), last, length);
  // The whole value must be digits: "12 " and "12, 12" give nothing, and neither does an empty or
  // overflowing number.
  if (error != std::errc() || end != last) return std::nullopt;
  return length;
}

std::optional<std::string> Body::ReadAll() {
  std::string bytes;
  std::array<char, 16384> buffer;
  // The loop ends without a count only if the body broke off, and the bytes gathered so far are
  // then dropped.
  while (const auto count = Read(buffer)) {
    if (*count == 0) return bytes;
    bytes.append(buffer.data(), *count);
  }
  return std::nullopt;
}

std::unique_ptr<Body> MakeBody(std::string bytes) {
  return std::make_unique<StringBody>(std::move(bytes));
}

}  // namespace standin::http
