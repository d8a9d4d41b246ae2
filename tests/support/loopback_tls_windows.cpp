/*
 * Meets the same factory declaration by throwing, whatever handler it is given.
 */
#include <stdexcept>

#include "tests/support/loopback_tls.h"

namespace cirrolink {

std::unique_ptr<LoopbackTls> MakeLoopbackTls(standin::http::Handler) {
  throw std::logic_error("the Windows build has no TLS sandbox");
}

}  // namespace cirrolink
