// HTTP messages as the stand-in host and the stand-in services hand them to one another.

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace standin::http {

// Lower-cases the ASCII letters.
std::string ToLower(std::string_view text);

struct IgnoreCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return ToLower(a) < ToLower(b);
  }
};
using Headers = std::map<std::string, std::string, IgnoreCase>;

// Nothing when the header is missing or is no decimal number.
std::optional<std::uint64_t> ContentLength(const Headers& headers);

// The bytes of a message, read once from first to last. Nobody has to hold them all.
class Body {
 public:
  virtual ~Body() = default;

  // The number of bytes read, 0 at the end; nothing when the body has broken off.
  virtual std::optional<std::size_t> Read(std::span<char> buffer) = 0;

  // The rest of the body; nothing when it breaks off.
  std::optional<std::string> ReadAll();
};

std::unique_ptr<Body> MakeBody(std::string bytes);

struct Request {
  std::string method;
  std::string url;
  Headers headers;
  Body* body = nullptr;  // Null when there is none.
};

struct Reply {
  int status = 0;
  Headers headers;
  std::unique_ptr<Body> body;  // Null when it is empty.
};

// Something that answers requests. No reply stands for a connection that failed.
using Handler = std::function<std::optional<Reply>(const Request&)>;

}  // namespace standin::http
