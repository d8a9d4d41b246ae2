#pragma once

#include <cstdint>
#include <string>

#include "core/json/json_value.h"

namespace cirrolink {

// Who has signed in. What the service does not say stays empty or 0.
struct UserInfo {
  std::string type;
  std::string id;
  std::string name;
  std::string login;  // The e-mail address.
  std::int64_t space_amount = 0;
  std::int64_t space_used = 0;
  std::int64_t max_upload_size = 0;
  std::string status;
  std::string job_title;
  std::string phone;
  std::string address;
  std::string avatar_url;

  struct Enterprise {
    std::string type;
    std::string id;
    std::string name;
  } enterprise;
};

// Reads all but `name` and `login`, which each service has under keys of its own.
UserInfo ReadUserInfo(const JSONValue& json);

// The address in Graph's "/me": its "mail", which is null for a personal account and for a work
// account without a mailbox, or else the name that the user signs in with.
std::string GraphUserAddress(const JSONValue& me);

}  // namespace cirrolink
