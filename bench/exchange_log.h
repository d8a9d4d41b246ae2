// A transport that passes every request on and keeps a note of each exchange: what was asked, what
// came back and how many bytes moved. Only while capturing does it also keep the bodies, so that
// the measured runs pay for nothing but the counting.

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/http/message.h"

namespace cirrolink::bench {

struct Exchange {
  std::string method;
  std::string url;
  standin::http::Headers request_headers;
  std::uint64_t bytes_sent = 0;
  // While capturing: the request's body, in a file of its own.
  std::optional<std::filesystem::path> body_file;

  int status = 0;  // 0 when there was no connection.
  standin::http::Headers reply_headers;
  std::uint64_t bytes_received = 0;
  // While capturing, and only while the reply is small.
  std::optional<std::string> reply_body;

  // Anything but JSON, a form, an error or nothing.
  bool is_content_request() const;
  bool is_content_reply() const;
};

using Exchanges = std::vector<std::shared_ptr<Exchange>>;

class ExchangeLog {
 public:
  // Captured bodies go into `scratch`.
  ExchangeLog(standin::http::Handler transport, std::filesystem::path scratch);

  // For the host. It shares the log.
  standin::http::Handler Transport();

  void Capture(bool on);
  // The exchanges since the last call.
  Exchanges Take();

  // Of content, sent or received, in `exchanges`.
  static std::uint64_t ContentBytes(const Exchanges& exchanges);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace cirrolink::bench
