// Sends requests straight to the stand-in services.

#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "standin/services/services.h"
#include "tests/support/scratch_folder.h"

namespace standin {

struct Answer {
  int status = 0;  // 0 when there was no connection.
  http::Headers headers;
  std::optional<std::string> body;  // Nothing when it broke off.
};

class ServicesFixture : public testing::Test {
 protected:
  // With the body's length and `token_`, unless the headers say otherwise.
  Answer Send(const std::string& method, const std::string& url, const std::string& body = {},
              http::Headers headers = {}) {
    headers.emplace("Content-Length", std::to_string(body.size()));
    if (!token_.empty()) headers.emplace("Authorization", "Bearer " + token_);
    const auto source = http::MakeBody(body);
    const auto reply = services_.Handle({method, url, headers, source.get()});
    if (!reply) return {};
    return {reply->status, reply->headers, reply->body ? reply->body->ReadAll() : ""};
  }

  // Follows a redirect.
  Answer Get(const std::string& url) {
    const Answer answer = Send("GET", url);
    return answer.status == 302 ? Get(answer.headers.at("Location")) : answer;
  }

  cirrolink::ScratchFolder folder_;
  Services services_{folder_ / "contents"};
  std::string token_;
};

}  // namespace standin
