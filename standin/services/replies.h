// The kinds of reply that the services give. Each one with a body states its length.

#pragma once

#include <string>

#include "standin/http/message.h"
#include "standin/services/content.h"

namespace standin {

inline constexpr char kJsonType[] = "application/json";

http::Reply TextReply(int status, std::string body, std::string type = "text/plain");
http::Reply Redirect(std::string location);
http::Reply DownloadReply(const Content& content, std::string type);

}  // namespace standin
