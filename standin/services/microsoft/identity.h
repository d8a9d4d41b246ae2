// Microsoft's sign-in: the identity platform in both generations, and the legacy login host.

#pragma once

#include <optional>
#include <string_view>

#include "standin/services/oauth_server.h"
#include "standin/services/service.h"

namespace standin::microsoft {

inline const User kPersonalUser = {"4f2a9c01d7e35b68", "Alex Rivera", "alex.rivera@example.net"};
inline const User kWorkUser = {"6e7b768e-07e2-4810-8459-485f84f8f204", "Alex Rivera",
                               "alex@example.com"};
inline const User kColleague = {"87d349ed-44d7-43e1-9a83-5f2406dee5bd", "Sam Okafor",
                                "sam@example.com"};

// What a token can be for.
inline constexpr char kGraphResource[] = "https://graph.microsoft.com";
inline constexpr char kLegacyResource[] = "https://api.onedrive.com";
inline constexpr char kMySiteResource[] = "https://example-my.sharepoint.com";

struct Caller {
  Grant grant;
  bool is_personal = false;

  bool HasScope(std::string_view scope) const;
};

// The client id tells whether the personal or the work account signs in.
class Identity {
 public:
  Identity();

  // Nothing when the host is no sign-in host.
  std::optional<http::Reply> Answer(const Call& call);
  // Refuses a call without a live token for that resource.
  Caller Authenticate(const Call& call, std::string_view resource) const;

  OAuthServer& personal() { return personal_; }
  OAuthServer& work() { return work_; }

 private:
  OAuthServer personal_;
  OAuthServer work_;
};

}  // namespace standin::microsoft
