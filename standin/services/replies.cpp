#include "standin/services/replies.h"

#include <utility>

namespace standin {

http::Reply TextReply(int status, std::string body, std::string type) {
  return {.status = status,
          .headers = {{"Content-Type", std::move(type)},
                      {"Content-Length", std::to_string(body.size())}},
          .body = body.empty() ? nullptr : http::MakeBody(std::move(body))};
}

http::Reply Redirect(std::string location) {
  return {.status = 302, .headers = {{"Location", std::move(location)}}};
}

http::Reply DownloadReply(const Content& content, std::string type) {
  return {.status = 200,
          .headers = {{"Content-Type", std::move(type)},
                      {"Content-Length", std::to_string(content.size())}},
          .body = content.size() == 0 ? nullptr : content.Send()};
}

}  // namespace standin
