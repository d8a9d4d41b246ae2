#include "standin/apps/host/request_watch.h"

#include <charconv>
#include <string>
#include <string_view>

namespace standin {
namespace {

bool IsSuccess(const std::optional<http::Reply>& reply) {
  return reply && reply->status >= 200 && reply->status < 300;
}

std::string_view HeaderOf(const http::Request& request, const char* name) {
  const auto found = request.headers.find(name);
  return found == request.headers.end() ? std::string_view() : std::string_view(found->second);
}

// A chunk of an upload session before its last one stores nothing: "bytes 0-99/300".
bool IsEarlierChunk(std::string_view range) {
  const std::size_t dash = range.find('-');
  const std::size_t slash = range.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) {
    return false;
  }
  std::uint64_t last = 0;
  std::uint64_t total = 0;
  const auto read_last = std::from_chars(range.data() + dash + 1, range.data() + slash, last);
  const auto read_total =
      std::from_chars(range.data() + slash + 1, range.data() + range.size(), total);
  return read_last.ec == std::errc() && read_total.ec == std::errc() && last + 1 < total;
}

// Whether the request carries a document's content: a body that is no form and no JSON, nor an
// earlier chunk of a session.
bool CarriesContent(const http::Request& request) {
  if (!request.body) return false;
  const std::string type = http::ToLower(HeaderOf(request, "Content-Type"));
  if (type.starts_with("application/json") ||
      type.starts_with("application/x-www-form-urlencoded")) {
    return false;
  }
  return !IsEarlierChunk(HeaderOf(request, "Content-Range"));
}

// The last segment of the address's path: "checkout" of ".../items/ID/checkout?a=b".
std::string_view Action(const http::Request& request) {
  std::string_view path = request.url;
  path = path.substr(0, path.find_first_of("?#"));
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

void RequestWatch::Saw(const http::Request& request, const std::optional<http::Reply>& reply,
                       bool whole) {
  if (CarriesContent(request) && stored_ != Stored::kYes) {
    if (IsSuccess(reply)) {
      stored_ = Stored::kYes;
    } else if (!reply && whole) {
      stored_ = Stored::kPerhaps;
    } else {
      // Refused, or cut short: the one before it, if its reply was lost, has been read back.
      stored_ = Stored::kNothing;
    }
  }

  if (request.method != "POST") return;
  const std::string_view action = Action(request);
  if (action == "checkout") {
    if (IsSuccess(reply)) {
      check_out_ = CheckOut::kHeld;
    } else if (!reply && check_out_ == CheckOut::kNone) {
      check_out_ = CheckOut::kPerhapsHeld;
    }
  } else if ((action == "checkin" || action == "discardCheckout") &&
             check_out_ != CheckOut::kNone) {
    if (IsSuccess(reply)) {
      check_out_ = CheckOut::kNone;
    } else if (!reply) {
      check_out_ = CheckOut::kPerhapsHeld;
    }
  }
}

}  // namespace standin
