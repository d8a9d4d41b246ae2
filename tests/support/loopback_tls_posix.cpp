/*
 * Adapts TlsSandbox to the LoopbackTls interface, so that a caller holds only the interface and
 * needs none of the curl and server headers behind it.
 */
#include "tests/support/loopback_tls.h"
#include "tests/support/tls_sandbox.h"

namespace cirrolink {
namespace {

class SandboxTls : public LoopbackTls {
 public:
  explicit SandboxTls(standin::http::Handler handler) : sandbox_(std::move(handler)) {}
  standin::http::Handler Transport() const override { return sandbox_.Transport(); }

 private:
  TlsSandbox sandbox_;
};

}  // namespace

std::unique_ptr<LoopbackTls> MakeLoopbackTls(standin::http::Handler handler) {
  return std::make_unique<SandboxTls>(std::move(handler));
}

}  // namespace cirrolink
