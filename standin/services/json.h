// JSON in requests and replies. The library is slow to compile: no header that tests include may
// include this one.

#pragma once

#include <nlohmann/json.hpp>

#include "standin/services/replies.h"
#include "standin/services/service.h"

namespace standin {

using Json = nlohmann::json;

// All that is not ASCII is written as \u escapes.
inline http::Reply JsonReply(int status, const Json& json) {
  return TextReply(status, json.dump(-1, ' ', true, Json::error_handler_t::replace), kJsonType);
}

// A discarded value, which is of no type, unless the body is JSON and says so.
inline Json ReadJson(const Call& call) {
  const auto text = call.body.ReadAll();
  return Json::parse(text && call.HasType(kJsonType) ? *text : "", nullptr, false);
}

}  // namespace standin
