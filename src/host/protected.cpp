#include "host/protected.h"

#include "host/tables.h"

namespace cirrolink::host {
namespace {

// The code is taken at once: a destructor on the way out may raise and catch another error.
void ThrowFrameMarker() { throw _miExceptionInfo{Core().GetErrorCode()}; }

}  // namespace

HostFrameGuard::HostFrameGuard() { Core().PushExceptionFrame(nullptr, ThrowFrameMarker); }

HostFrameGuard::~HostFrameGuard() { Core().PopExceptionFrame(); }

void RaiseHostError(velmora::ErrorCode code) {
  Core().RaiseError(code);
  throw _miExceptionInfo{code};  // Even a host that returns must not let the caller go on.
}

}  // namespace cirrolink::host
