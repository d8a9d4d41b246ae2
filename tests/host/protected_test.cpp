/*
 * Checks how errors cross between host frames and C++ exceptions. Attempt turns whatever leaves a
 * block into an error code, Protected turns it into a fallback value, and PassingHostErrors lets
 * host errors through but absorbs the others. The tests also check that frames and local objects
 * are unwound on the way.
 */
#include "host/protected.h"

#include <stdexcept>

#include "host/text.h"
#include "tests/support/host_test.h"

namespace cirrolink::host {
namespace {

using ProtectedTest = StartedHostTest;

TEST_F(ProtectedTest, EveryWayOutGivesItsCodeAndUnwindsTheOwners) {
  host().faults().Fail("ApplyStringFilter", {.code = velmora::kFileErrorDiskFull});
  const std::pair<void (*)(TextView), velmora::ErrorCode> cases[] = {
      {[](TextView) {}, velmora::kNoError},
      {[](TextView text) { text.ApplyFilter(4); }, velmora::kFileErrorDiskFull},
      {[](TextView) { Require(false); }, velmora::kErrorBadArgument},
      {[](TextView) { RaiseHostError(velmora::kNoError); }, velmora::kErrorGeneral},
      {[](TextView) { throw std::bad_alloc(); }, velmora::kErrorNoMemory},
      {[](TextView) { throw std::out_of_range("own"); }, velmora::kErrorGeneral},
  };
  // Each case takes an owned text by way of a temporary, so its owner is unwound on each way out.
  // A depth of 0 shows that no frame stays behind.
  for (const auto& way_out : cases) {
    EXPECT_EQ(Attempt([&] { way_out.first(MakeText("owned")); }), way_out.second);
    EXPECT_EQ(host().frames().depth(), 0u);
  }
}

TEST_F(ProtectedTest, AnErrorEndsOnlyTheInnermostBlock) {
  const auto fails = []() -> int { RaiseHostError(velmora::kFileErrorIo); };
  // The inner block fails and gives 40, the outer one goes on and adds 2. An answer of -1 would
  // mean that the error had escaped the inner block.
  EXPECT_EQ(Protected(-1, [&] { return Protected(40, fails) + 2; }), 42);
}

TEST_F(ProtectedTest, AnErrorCaughtWhileUnwindingDoesNotReplaceTheFirst) {
  struct FailingCleanup {
    // Runs while the cancelled error is already unwinding, so a second error is raised and caught
    // in the middle of the first.
    ~FailingCleanup() {
      Attempt([] { RaiseHostError(velmora::kFileErrorIo); });
    }
  };
  EXPECT_EQ(Attempt([] {
              const FailingCleanup cleanup;
              RaiseHostError(velmora::kFileErrorCancelled);
            }),
            velmora::kFileErrorCancelled);
}

TEST_F(ProtectedTest, OnlyHostErrorsPassOnToTheHost) {
  int answer = 0;
  const auto call_from_host = [&](int (*body)()) {
    return host().frames().Attempt([&] { answer = PassingHostErrors(-1, body); });
  };
  EXPECT_EQ(call_from_host([]() -> int { RaiseHostError(velmora::kFileErrorNotFound); }),
            velmora::kFileErrorNotFound);
  // The host error left before the assignment, so the answer keeps its first value.
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(call_from_host([]() -> int { throw std::bad_alloc(); }), velmora::kNoError);
  // The C++ exception was absorbed, and the fallback took its place.
  EXPECT_EQ(answer, -1);
}

}  // namespace
}  // namespace cirrolink::host
