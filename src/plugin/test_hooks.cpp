#include "plugin/test_hooks.h"

#include <utility>

#include "connectors/box/folder_items_override.h"
#include "core/automation/test_client.h"
#include "core/automation/test_report.h"
#include "core/text/strings.h"
#include "filesystem/cache/cache_manager.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

enum HookAnswer : std::int32_t { kHookDone = 0, kHookFailed = 1, kHookParameterMissing = 3 };

// Spoils an item's cached revision, so that its next open downloads it.
HookAnswer ChangeRevisionOfFileTest(const QBTestParams& parameters) {
  const auto account_id = parameters.GetString("userIdParam");
  const auto uri = parameters.GetString("assetUriParam");
  const auto connector_key = parameters.GetString("storageIdParam");
  if (!account_id || !uri || !connector_key) return kHookParameterMissing;

  const CacheKey key = {*connector_key, *account_id, *uri};
  const std::string old_revision = GetCacheManager().GetRevision(key);
  const std::string new_revision = GetCacheManager().SetRevision(key, "-1");

  QBTestReport report("TPCacheRevisionReport");
  report.PutString("OldRevision", old_revision);
  report.PutString("NewRevision", new_revision);
  return old_revision.empty() || new_revision.empty() ? kHookFailed : kHookDone;
}

// Has Box answer every further page of a folder's entries with this body and status.
HookAnswer SetFolderItemsResponseTest(const QBTestParams& parameters) {
  const auto status = parameters.GetString("statusCode");
  auto body = parameters.GetString("responseBody");
  if (!status || !body) return kHookParameterMissing;

  FolderItemsOverride& canned = GetFolderItemsResponseOverride();
  canned.body = std::move(*body);
  canned.active = true;
  if (!status->empty()) canned.status = static_cast<http::Status>(ParseLeadingInteger(*status));
  return kHookDone;
}

template <HookAnswer (*Hook)(const QBTestParams&)>
std::int32_t AsTestProc(void* /*context*/, velmora::HostCabinet parameters) {
  return host::Protected(kHookFailed,
                         [&] { return Hook(QBTestParams(host::CabinetView(parameters))); });
}

constexpr struct {
  const char* name;
  velmora::TestProc proc;
} kHooks[] = {
    {"TPC::ChangeRevisionOfFile", AsTestProc<ChangeRevisionOfFileTest>},
    {"Box::SetFolderItemsResponse", AsTestProc<SetFolderItemsResponseTest>},
};

bool hooks_registered = false;

}  // namespace

void RegisterTestHooks() {
  if (std::exchange(hooks_registered, true)) return;
  for (const auto& hook : kHooks) QBTestClient().RegisterHook(hook.name, hook.proc);
}

void ForgetTestHooks() {
  hooks_registered = false;
  GetFolderItemsResponseOverride() = {};
}

}  // namespace cirrolink
