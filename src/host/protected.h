// Host errors, and the blocks that catch them.
//
// The host raises an error by unwinding to the innermost exception frame. Inside one of the blocks
// below that is an ordinary C++ exception, so destructors run. Every callback that the host makes
// into the plug-in runs in such a block: nothing that the plug-in throws ever reaches the host.

#pragma once

#include <new>
#include <type_traits>

#include "velmora/types.h"

namespace cirrolink::host {

// What a host error is thrown as. Not a std::exception, so that only a block catches it.
struct _miExceptionInfo {
  velmora::ErrorCode code;
};

class HostFrameGuard {
 public:
  HostFrameGuard();
  ~HostFrameGuard();
  HostFrameGuard(const HostFrameGuard&) = delete;
  HostFrameGuard& operator=(const HostFrameGuard&) = delete;
};

[[noreturn]] void RaiseHostError(velmora::ErrorCode code);

// Raises kErrorBadArgument unless `condition` holds.
inline void Require(bool condition) {
  if (!condition) RaiseHostError(velmora::kErrorBadArgument);
}

// Raises kErrorNoMemory for a handle that the host could not make.
template <class Pointer>
Pointer Made(Pointer handle) {
  if (!handle) RaiseHostError(velmora::kErrorNoMemory);
  return handle;
}

// Runs `body`, and answers 0 or the code of the error that ended it, which is never 0.
template <class Body>
velmora::ErrorCode Attempt(Body&& body) noexcept {
  try {
    const HostFrameGuard frame;
    body();
    return velmora::kNoError;
  } catch (const _miExceptionInfo& error) {
    return error.code == velmora::kNoError ? velmora::kErrorGeneral : error.code;
  } catch (const std::bad_alloc&) {
    return velmora::kErrorNoMemory;
  } catch (...) {
    return velmora::kErrorGeneral;
  }
}

// Answers what `body` answers, or `failure` when any error ends it.
template <class Body, class Result = std::invoke_result_t<Body>>
Result Protected(std::type_identity_t<Result> failure, Body&& body) noexcept {
  Attempt([&] { failure = body(); });
  return failure;
}

// For the callbacks that may raise: a host error that ends `body` is raised again once everything
// is unwound, and only the plug-in's own exceptions answer `failure`.
template <class Body, class Result = std::invoke_result_t<Body>>
Result PassingHostErrors(std::type_identity_t<Result> failure, Body&& body) {
  velmora::ErrorCode raised = velmora::kNoError;
  try {
    const HostFrameGuard frame;
    return body();
  } catch (const _miExceptionInfo& error) {
    raised = error.code;
  } catch (...) {
    return failure;
  }
  RaiseHostError(raised);
}

}  // namespace cirrolink::host
