// A call of Graph or of one of the older OneDrive APIs, as it passes from route to route.

#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "standin/services/microsoft/drive.h"
#include "standin/services/microsoft/identity.h"
#include "standin/services/microsoft/refusal.h"
#include "standin/services/service.h"

namespace standin::microsoft {

inline constexpr char kGraphUrl[] = "https://graph.microsoft.com/v1.0";

// The part of a URL's path that no route has taken yet. Fixed words match in any letter case.
class PathCursor {
 public:
  explicit PathCursor(std::string_view encoded) : rest_(encoded) {}

  // Takes whole segments, "/me/drive", if they come next.
  bool Take(std::string_view segments);
  // Takes the next segment, up to a "/" or a ":", and decodes it. Refuses an empty one.
  std::string TakeId();
  // Takes ":/a/b:", whose closing colon may be missing at the end, and decodes each name.
  std::optional<std::vector<std::string>> TakeNames();

  bool Is(std::string_view rest) const { return http::ToLower(rest_) == http::ToLower(rest); }

 private:
  std::string_view rest_;
};

// The part of a listing that one reply holds.
struct Page {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string next_link;  // Empty on the last page.
};

struct ApiRequest {
  const Call& call;
  PathCursor path;
  Caller caller;
  const Environment& environment;
  // The address of the one drive that an older API serves; empty for Graph.
  std::string legacy_drive_url;

  const User& user() const { return caller.grant.user; }

  // Whether that is the method, and that all that is left of the path.
  bool Is(std::string_view method, std::string_view rest = {}) const {
    return call.method == method && path.Is(rest);
  }

  // The values of a query option, which may be repeated and may lack its "$". Refuses unknown ones.
  std::set<std::string> Option(const std::string& name, const std::set<std::string>& known) const;

  // The page that the request asks for, of the `count` entries listed at `url`.
  Page PageOf(std::size_t count, const std::string& url) const;
  // `url` on the host that links to further pages point to.
  std::string OnLinkHost(const std::string& url) const;
  std::string UrlOf(const Drive& drive) const;

  // Refuses unless the token's scopes cover this request on that drive.
  void RequireAccess(const Drive& drive) const;
  void RequireScope(std::string_view scope) const;

  // For a request that no route knows.
  Refusal Unknown() const { return Invalid("Unsupported: " + call.method + " " + call.url.path); }
};

}  // namespace standin::microsoft
