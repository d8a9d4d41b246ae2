#include "connectors/common/user_info.h"

namespace cirrolink {

UserInfo ReadUserInfo(const JSONValue& json) {
  UserInfo user = {.type = JsonText(json, "[type]"),
                   .id = JsonText(json, "[id]"),
                   .status = JsonText(json, "[status]"),
                   .job_title = JsonText(json, "[job_title]"),
                   .phone = JsonText(json, "[phone]"),
                   .address = JsonText(json, "[address]"),
                   .avatar_url = JsonText(json, "[avatar_url]")};
  GetJsonInteger(json, "[space_amount]", user.space_amount);
  GetJsonInteger(json, "[space_used]", user.space_used);
  GetJsonInteger(json, "[max_upload_size]", user.max_upload_size);

  user.enterprise.type = JsonText(json, "[enterprise][type]");
  if (!user.enterprise.type.empty()) {
    user.enterprise.id = JsonText(json, "[enterprise][id]");
    user.enterprise.name = JsonText(json, "[enterprise][name]");
  }
  return user;
}

std::string GraphUserAddress(const JSONValue& me) {
  std::string mail = JsonText(me, "[mail]");
  return mail.empty() ? JsonText(me, "[userPrincipalName]") : mail;
}

}  // namespace cirrolink
