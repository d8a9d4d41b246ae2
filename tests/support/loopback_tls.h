// Real TLS between the host and a Handler, inside the test's process, where the tests' build has
// it: the Windows build has none, and its stand-in host reaches the services directly.

#pragma once

#include <memory>

#include "standin/http/message.h"

namespace cirrolink {

class LoopbackTls {
 public:
  virtual ~LoopbackTls() = default;
  // What host().web().UseSandbox takes.
  virtual standin::http::Handler Transport() const = 0;
};

// Throws std::logic_error where there is no TLS.
std::unique_ptr<LoopbackTls> MakeLoopbackTls(standin::http::Handler handler);

}  // namespace cirrolink
