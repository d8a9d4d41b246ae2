/*
 * Reads a call's address and decides what the caller may reach. A cursor consumes the encoded path
 * from the front, so routes can try fixed words in turn and then take ids or names; a failed try
 * leaves it where it was. Listings are cut into pages whose links carry the position of the next
 * entry, so nothing is remembered between requests. Bad input and missing rights end in a thrown
 * refusal.
 */
#include "standin/services/microsoft/api_request.h"

#include <algorithm>

namespace standin::microsoft {
namespace {

constexpr std::size_t kPageSize = 200;
constexpr std::string_view kSkipTokenPrefix = "Paged=TRUE&p_ID=";

std::string Decoded(std::string_view text) {
  const auto decoded = http::Decode(text);
  if (!decoded) throw Invalid("The address is malformed.");
  return *decoded;
}

}  // namespace

bool PathCursor::Take(std::string_view segments) {
  if (http::ToLower(rest_.substr(0, segments.size())) != http::ToLower(segments)) return false;
  const std::string_view rest = rest_.substr(segments.size());
  // The match must end at a segment's end: "/me/drive" is taken from "/me/drive/root" but not from
  // "/me/drives".
  if (!rest.empty() && rest[0] != '/' && rest[0] != ':') return false;
  rest_ = rest;
  return true;
}

std::string PathCursor::TakeId() {
  // The search starts at 1 to pass over the leading slash. From "/12:/a" this takes "/12" and
  // leaves ":/a".
  const std::string_view segment = rest_.substr(0, rest_.find_first_of("/:", 1));
  Require(segment.size() > 1 && segment[0] == '/', Invalid("An id is missing."));
  rest_.remove_prefix(segment.size());
  return Decoded(segment.substr(1));
}

std::optional<std::vector<std::string>> PathCursor::TakeNames() {
  if (!rest_.starts_with(':')) return std::nullopt;
  // For ":/a/b:/content" the path is "/a/b", and six characters go, both colons included. Without
  // a closing colon the path runs to the end, and the count is capped at what is left.
  const std::string_view path = rest_.substr(1, rest_.find(':', 1) - 1);
  rest_.remove_prefix(std::min(path.size() + 2, rest_.size()));
  std::vector<std::string> names = Split(path, '/');
  // Decoding follows the split, so an encoded slash stays inside its name.
  std::ranges::transform(names, names.begin(), Decoded);
  return names;
}

std::set<std::string> ApiRequest::Option(const std::string& name,
                                         const std::set<std::string>& known) const {
  std::set<std::string> values;
  for (const std::string& pair : Split(call.url.query, '&')) {
    const http::Form option = http::DecodeForm(pair).value_or(http::Form());
    // Each pair holds a single option, so at most one of the two spellings adds a value here.
    // Repeated options add up in the set.
    for (const auto& value : Split(ValueOf(option, name) + ValueOf(option, "$" + name), ',')) {
      Require(known.contains(value), Invalid("Cannot " + name + " " + value));
      values.insert(value);
    }
  }
  return values;
}

Page ApiRequest::PageOf(std::size_t count, const std::string& url) const {
  Page page;
  std::size_t skipped = 0;
  if (const std::string token = call.Query("$skiptoken"); !token.empty()) {
    const auto number = token.starts_with(kSkipTokenPrefix)
                            ? ParseCount(token.substr(kSkipTokenPrefix.size()))
                            : std::nullopt;
    if (!number) throw Invalid("The skip token is not valid.");
    skipped = static_cast<std::size_t>(*number);
    page.begin = std::min(skipped, count);
  }
  // With 450 entries and no lower limit set, the pages are 0 to 200, 200 to 400 and 400 to 450,
  // the last without a link.
  page.end = std::min(page.begin + std::min(kPageSize, environment.page_limit), count);
  if (page.end < count || environment.endless_listings) {
    const std::string order = call.Query("$orderby");
    // Past the end, each empty page points one further.
    const std::size_t next = std::max(page.end, skipped + 1);
    page.next_link = OnLinkHost(url) +
                     (order.empty() ? "?" : "?$orderby=" + http::Encode(order) + "&") +
                     "$skiptoken=" + http::Encode(kSkipTokenPrefix) + std::to_string(next);
  }
  return page;
}

std::string ApiRequest::OnLinkHost(const std::string& url) const {
  const std::string& host = environment.next_link_host;
  if (host.empty()) return url;
  // The scheme and path are kept and only the host changes. The address needs a "://" and a slash
  // after its host, or `substr` throws.
  const std::size_t start = url.find("://") + 3;
  return url.substr(0, start) + host + url.substr(url.find('/', start));
}

std::string ApiRequest::UrlOf(const Drive& drive) const {
  return legacy_drive_url.empty() ? kGraphUrl + ("/drives/" + drive.id()) : legacy_drive_url;
}

void ApiRequest::RequireAccess(const Drive& drive) const {
  const Drive::Kind kind = drive.info().kind;
  // A drive of the wrong kind of account is reported as not found, before any scope is looked at.
  Require(caller.is_personal == (kind == Drive::Kind::kPersonal), NotFound());
  const bool is_own = kind != Drive::Kind::kLibrary;
  Require(
      caller.HasScope("Sites.ReadWrite.All") ||
          (call.method == "GET" && caller.HasScope("Files.Read.All")) ||
          (is_own && (caller.HasScope("Files.ReadWrite") || caller.HasScope("onedrive.readwrite"))),
      Denied("The token's scopes do not cover this drive."));
}

void ApiRequest::RequireScope(std::string_view scope) const {
  Require(caller.HasScope(scope), Denied("The token lacks the scope " + std::string(scope)));
}

}  // namespace standin::microsoft
