/*
 * Fills the host's table of file system callbacks and registers it under the extension's id. The
 * wrapper template chosen for a slot decides what becomes of a raised error: a fixed answer, an
 * error code, or the same error raised again. Slots without an operation answer a constant or do
 * nothing. CreateFileSystem and DeleteFileSystem bracket the table's use and share a flag that
 * tells whether there is a registration to undo.
 */
#include "filesystem/file_system.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "filesystem/browse.h"
#include "filesystem/byte_operations.h"
#include "filesystem/document_steps.h"
#include "filesystem/open_file.h"
#include "filesystem/operations/item_operations.h"
#include "filesystem/path_operations.h"
#include "filesystem/save.h"
#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink {
namespace {

using velmora::ErrorCode;

// The kinds of callback. Each takes its signature from the slot that it is put into, and they
// differ in how the host hears of an error that ends the operation.

// It gets the answer `kFailure`.
template <auto Operation, auto kFailure, class Result, class... Args>
Result OrElse(Args... args) {
  // The cast lets one constant serve slots of different return types, so nullptr becomes a null
  // handle of whatever type the slot answers.
  return host::Protected(static_cast<Result>(kFailure),
                         [&]() -> Result { return Operation(args...); });
}

// It gets the error's code, and 0 when there was none.
template <auto Operation, class... Args>
ErrorCode Reporting(Args... args) {
  // Whatever the operation itself returns is dropped here; the host hears only of a raised error.
  return host::Attempt([&] { Operation(args...); });
}

// The error is raised again once the plug-in's own frames are unwound.
template <auto Operation, class Result, class... Args>
Result Raising(Args... args) {
  // A code that the operation returns, as OpenFile does, is an ordinary result and passes through
  // unchanged. Only a raised error leads to RaiseHostError, which is called outside the lambda so
  // that the operation's local objects are already destroyed.
  Result result = {};
  if (const ErrorCode error = host::Attempt([&] { result = Operation(args...); })) {
    host::RaiseHostError(error);
  }
  return result;
}

// The arguments are unnamed because only their types matter: they let one template match the
// signature of each slot it fills.
template <auto kAnswer, class Result, class... Args>
Result Always(Args...) {
  return kAnswer;
}

template <class... Args>
void Ignored(Args...) {}

velmora::Atom GetFileSystemName() { return host::AtomOf(kFileSystemName); }

constexpr ErrorCode kFailed = velmora::kErrorUnspecified;

// No service is asked how much room it has left.
constexpr std::uint64_t kFreeSpace = std::numeric_limits<std::uint64_t>::max();

// Registering and unregistering both pass the address of this one object. The initializers must
// stay in the order in which the record declares its members. CloseFile answers kNoError even
// after a raised error, and ReopenFile needs no wrapper because it catches errors itself. The
// 32-bit free space is the 64-bit maximum cut to its low half, 4294967295, which is again the
// largest value of its type.
constexpr velmora::HostFileSysRecord kRecord = {
    .size = sizeof(velmora::HostFileSysRecord),
    .OpenFile = Raising<OpenFile>,
    .CloseFile = OrElse<CloseFile, velmora::kNoError>,
    .FlushFile = Reporting<FlushFile>,
    .SetPosition = Reporting<SetPosition>,
    .GetPosition = Reporting<GetPosition>,
    .SetEndOfFile = Reporting<SetEndOfFile>,
    .GetEndOfFile = Reporting<GetEndOfFile>,
    .ReadBytes = ReadBytes,
    .WriteBytes = WriteBytes,
    .DefaultOp09 = Always<kFailed>,
    .DefaultOp10 = Always<kFailed>,
    .IsSameFile = OrElse<IsSameFile, false>,
    .GetFileName = OrElse<GetFileName, kFailed>,
    .DefaultOp13 = Always<nullptr>,
    .CopyPathName = OrElse<CopyPathName, nullptr>,
    .PathToText = OrElse<PathToText, nullptr>,
    .PathFromText = OrElse<PathFromText, nullptr>,
    .DisposePathName = PathHandle::Dispose,
    .GetFileSystemName = OrElse<GetFileSystemName, velmora::kNoAtom>,
    .GetFreeSpace = Always<static_cast<std::uint32_t>(kFreeSpace)>,
    .DefaultOp20 = Always<kFailed>,
    .DefaultOp21 = Always<nullptr>,
    .DefaultOp22 = Always<kFailed>,
    .DefaultOp23 = Always<kFailed>,
    .DefaultOp24 = Ignored,
    .DefaultOp25 = Always<kFailed>,
    .DefaultOp26 = Always<kFailed>,
    .DefaultOp27 = Always<nullptr>,
    .CreatePathName = OrElse<CreatePathName, nullptr>,
    .DefaultOp29 = Always<nullptr>,
    .DefaultOp30 = Ignored,
    .GetItemProperties = OrElse<GetItemProperties, kFailed>,
    .BeginFolderEnumeration = Raising<BeginFolderEnumeration>,
    .ContinueFolderEnumeration = Raising<ContinueFolderEnumeration>,
    .EndFolderEnumeration = EndFolderEnumeration,
    .PathToUrl = OrElse<PathToDisplayText, nullptr>,
    .GetParentPath = OrElse<GetParentPath, nullptr>,
    .DefaultOp37 = Always<kFailed>,
    .DefaultOp38 = Always<kFailed>,
    .PathToDisplayText = OrElse<PathToDisplayText, nullptr>,
    .DefaultOp40 = Ignored,
    .DefaultOp41 = Ignored,
    .ReopenFile = ReopenFile,
    .HardFlush = Reporting<HardFlush>,
    .GetItemPropertiesAsCabinet = OrElse<GetItemPropertiesAsCabinet, kFailed>,
    .IsOperationSupported = OrElse<IsOperationSupported, kFailed>,
    .PerformItemOperation = Raising<PerformItemOperation>,
    .DefaultOp47 = Always<kFailed>,
    .DefaultOp48 = Ignored,
    .GetFileNameText = OrElse<GetFileNameText, kFailed>,
    .GetDisplayPathText = Raising<GetDisplayPathText>,
    .DefaultOp51 = Ignored,
    .FixedTrueOp52 = Always<1>,
    .PathToHostText = OrElse<PathToHostText, kFailed>,
    .PathFromHostText = OrElse<PathFromHostText, nullptr>,
    .GetPositionLimit = GetPositionLimit,
    .OpenFile64 = Raising<OpenFile>,
    .SetPosition64 = Reporting<SetPosition64>,
    .GetPosition64 = Reporting<GetPosition64>,
    .SetEndOfFile64 = Reporting<SetEndOfFile64>,
    .GetEndOfFile64 = Reporting<GetEndOfFile64>,
    .GetDisplayName = OrElse<GetFileNameText, kFailed>,
    .GetFreeSpace64 = Always<kFreeSpace>,
    .DefaultOp63 = Always<nullptr>,
    .OfferCheckInOrDiscard = OrElse<OfferCheckInOrDiscard, velmora::kNoError>,
};

// Set only after the registration has returned, so one that raised is never undone.
bool is_registered = false;

}  // namespace

velmora::Atom CreateFileSystem() {
  host::VelmSupport().RegisterFileSystem(host::ExtensionId(), &kRecord);
  is_registered = true;
  return GetFileSystemName();
}

void DeleteFileSystem() {
  // The exchange clears the flag before the host is called, so a second call does not unregister
  // again.
  if (std::exchange(is_registered, false)) {
    // An error from the host is swallowed here, so the steps and the save requests below are still
    // forgotten.
    host::Attempt([] { host::VelmSupport().UnregisterFileSystem(host::ExtensionId(), &kRecord); });
  }
  // With null steps, GetDocumentSteps answers the do-nothing set, so a later caller still gets a
  // valid object.
  SetDocumentSteps({}, nullptr);
  ForgetSaveRequests();
}

}  // namespace cirrolink
