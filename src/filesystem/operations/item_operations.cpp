/*
 * Looks up operations by name in one constant table, whose rows say which arguments an operation
 * needs and when it is announced as supported. The two entry points read different columns:
 * IsOperationSupported looks only at the announcement, PerformItemOperation only at the needs. An
 * operation can therefore be performed although it is answered as unsupported.
 */
#include "filesystem/operations/item_operations.h"

#include <algorithm>
#include <string_view>

#include "filesystem/operations/local_copies.h"
#include "filesystem/operations/queries.h"
#include "filesystem/operations/shared_review.h"
#include "filesystem/save.h"

namespace cirrolink {
namespace {

// Bits, so that the arguments at hand can be compared with the needed ones in one step.
enum Needs { kPath = 1, kCabinet = 2, kBoth = kPath | kCabinet };
enum class Announced { kNever, kWithPath, kAlways };

struct ItemOperation {
  std::string_view name;
  bool (*perform)(const ItemRequest&);
  Needs needs;
  Announced announced = Announced::kNever;
};

// Gives a request that returns nothing the signature of an operation. It dereferences the path, so
// its rows must need kPath.
template <void (*Request)(const TPPathData&)>
bool AskOfNextSave(const ItemRequest& request) {
  Request(*request.path);
  return true;
}

using enum Announced;

// A row without a fourth value stays kNever. An operation may count on the path or the parameters
// only if its row asks for them: with kCabinet alone the path can be null.
constexpr ItemOperation kOperations[] = {
    {"ensureSharedReviewFolder", EnsureSharedReviewFolder, kCabinet},
    {"createSharedReviewLibrary", CreateSharedReviewLibrary, kCabinet},
    {"resolveSharedReviewAccount", ResolveSharedReviewAccount, kCabinet},
    {"getSharedReviewGraphToken", GetSharedReviewGraphToken, kCabinet},
    {"checkSharedReviewLocation", CheckSharedReviewLocation, kCabinet},
    {"putSharedReviewFile", PutSharedReviewFile, kCabinet},
    {"deleteSharedReviewItem", DeleteSharedReviewItem, kCabinet},
    {"moveSharedReviewItem", MoveSharedReviewItem, kCabinet},
    {"ensureTempFileisDifferent", AreWorkingCopiesDifferent, kCabinet, kWithPath},
    {"acquireLocalCopyFromPathName", AcquireLocalCopy, kBoth, kWithPath},
    {"c2paIndependentUploadOnce", AskOfNextSave<UploadIndependentlyOnce>, kPath, kWithPath},
    {"c2paDeferWriteBackOnce", AskOfNextSave<DeferWriteBackOnce>, kPath, kWithPath},
    {"releaseLocalCopyOfPathName", ReleaseLocalCopy, kCabinet, kWithPath},
    {"opGetConnectorAccountID", GetConnectorAccountId, kBoth, kWithPath},
    {"opGetSourceConnector", GetSourceConnector, kBoth, kWithPath},
    {"isFilenameValid", IsFilenameValid, kCabinet, kAlways},
    {"opGetSSOLinkUrl", GetSsoLinkUrl, kBoth, kWithPath},
    {"replaceConnectorCache", ReplaceConnectorCache, kBoth, kWithPath},
    {"PurgeConnectorCache", PurgeConnectorCache, kCabinet, kWithPath},
    {"getDocumentMimeType", GetDocumentMimeType, kBoth},
};

const ItemOperation* FindOperation(const char* name) {
  if (!name) return nullptr;
  // The match is exact, including case, and names in the table differ in their capitals.
  const auto found = std::ranges::find(kOperations, std::string_view(name), &ItemOperation::name);
  return found == std::end(kOperations) ? nullptr : found;
}

velmora::ErrorCode Answer(bool yes) { return yes ? velmora::kNoError : velmora::kErrorUnspecified; }

}  // namespace

velmora::ErrorCode IsOperationSupported(velmora::HostPath path, const char* name) {
  const ItemOperation* operation = FindOperation(name);
  const Announced announced = operation ? operation->announced : kNever;
  // The path counts here even for operations that need only the cabinet, such as
  // releaseLocalCopyOfPathName.
  return Answer(announced == kAlways || (announced == kWithPath && path));
}

velmora::ErrorCode PerformItemOperation(velmora::HostPath path, const char* name,
                                        velmora::HostCabinet parameters) {
  const ItemOperation* operation = FindOperation(name);
  const int given = (path ? kPath : 0) | (parameters ? kCabinet : 0);
  // Refuses when a needed bit is not given: kBoth with only a path is 3 & ~1 = 2, while kPath with
  // both is 1 & ~3 = 0 and goes ahead.
  if (!operation || (operation->needs & ~given)) return Answer(false);
  return Answer(operation->perform({path ? PathHandle::Get(path) : nullptr, parameters}));
}

}  // namespace cirrolink
