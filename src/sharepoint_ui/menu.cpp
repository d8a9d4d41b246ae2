/*
 * Connects the host's SharePoint menu items to tests that enable them and to commands that check
 * documents out, check them in or discard a check-out. InstallSharePointMenu hangs the procedures
 * on the items; after that the host calls them, and each test or command finds the active document
 * anew. The tests read the user id in the document's metadata, which check-out and check-in change
 * once the server has agreed, so the menu follows without another request from here.
 */
#include "sharepoint_ui/menu.h"

#include <string>

#include "core/messages/alerts.h"
#include "core/messages/log.h"
#include "core/storage/registry.h"
#include "filesystem/file_system.h"
#include "host/menu.h"
#include "host/protected.h"
#include "host/tables.h"
#include "sharepoint_ui/active_document.h"
#include "sharepoint_ui/check_out_state.h"
#include "sharepoint_ui/dialogs/check_in_dialog.h"
#include "sharepoint_ui/properties_flow.h"

namespace cirrolink {
namespace {

// The procedures as the host calls them: nothing escapes, and a failure disables.
template <bool (*Test)()>
velmora::Bool16 EnableProc(void*) {
  // Test is a template argument, so each test gets a plain function of its own that the host can
  // hold as a pointer; a lambda with captures could not be one.
  return host::Protected(false, [] { return Test(); });
}

template <void (*Command)()>
void ExecuteProc(void*) {
  host::Attempt([] { Command(); });
}

velmora::Bool16 AlwaysEnabled(void*) { return true; }

struct SubmenuItem {
  const char* name;
  velmora::MenuEnableProc enable;
  velmora::MenuExecuteProc execute;
};

// Items are found by name, so the order here does not matter. Check-in and discard share a test
// that is the opposite of the one for check-out: with metadata exactly one of the two holds, and
// without it neither does.
constexpr SubmenuItem kSubmenu[] = {
    {"Cirrolink:SPDiscardCheckOut", &EnableProc<CanCheckInOrDiscard>,
     &ExecuteProc<SPDiscardCommand>},
    {"Cirrolink:SPCheckIn", &EnableProc<CanCheckInOrDiscard>, &ExecuteProc<SPCheckInCommand>},
    {"Cirrolink:SPCheckOut", &EnableProc<CanCheckOut>, &ExecuteProc<SPCheckOutCommand>},
    {"Cirrolink:SPPrepDocProps", &AlwaysEnabled, &ExecuteProc<SPDocPropertiesCommand>},
};

// The active SharePoint document, with what the commands need of it.
struct Target {
  ActiveDocument document;
  TPStoragePathname path;
  TPStorageBase* connector = nullptr;
  AuthInfoPtr auth;
};

// All or nothing: a Target that is returned has a path, a connector and credentials, so the
// commands dereference them without further tests.
std::optional<Target> TargetOf(const ActiveDocument& document) {
  Target target{.document = document, .path = SharePointPathOf(document)};
  if (!target.path) return std::nullopt;
  target.connector = FindStorage(target.path->connectorKey);
  target.auth = target.path->auth();
  if (!target.connector || !target.auth) return std::nullopt;
  return target;
}

// Null when there is no active document, no SharePoint path for it or no metadata, which makes
// each of the tests below answer false.
SharePointMetadataPtr ActiveMetadata() {
  const std::optional<ActiveDocument> document = ActiveConnectorsFsDocument();
  const TPStoragePathname path = document ? SharePointPathOf(*document) : nullptr;
  return path ? GetSharePointMetadataForPath(*path) : nullptr;
}

}  // namespace

void InstallSharePointMenu() {
  host::Attempt([] {
    const host::Menu file_menu = host::FileMenu();
    const host::MenuItem server = host::FindMenuItem(file_menu, "Cirrolink:SharePointServer");
    if (!server) return;
    host::VelmView().SetMenuItemEnableProc(server.get(), &EnableProc<CanUseSharePointMenu>,
                                           nullptr);
    const host::Menu submenu = host::SubmenuOf(server);
    if (!submenu) return;
    for (const SubmenuItem& entry : kSubmenu) {
      const host::MenuItem item = host::FindMenuItem(submenu, entry.name);
      // A menu that lacks one entry still gets the others.
      if (!item) continue;
      host::VelmView().SetMenuItemEnableProc(item.get(), entry.enable, nullptr);
      host::VelmView().SetMenuItemExecuteProc(item.get(), entry.execute, nullptr);
    }
  });
}

bool CanUseSharePointMenu() {
  const SharePointMetadataPtr metadata = ActiveMetadata();
  return metadata && !metadata->opened_local_copy;
}

bool CanCheckInOrDiscard() {
  const SharePointMetadataPtr metadata = ActiveMetadata();
  return metadata && !metadata->CheckedOutByUserId().empty();
}

bool CanCheckOut() {
  const SharePointMetadataPtr metadata = ActiveMetadata();
  return metadata && metadata->CheckedOutByUserId().empty();
}

void SPCheckOutCommand() {
  const std::optional<ActiveDocument> document = ActiveConnectorsFsDocument();
  if (!document) return;
  // Logged before the target is looked up, so a click that leads nowhere is counted too.
  LogAnalyticsEvent(kAnalyticsScope, "spMenu::checkout", "clicked");
  const std::optional<Target> target = TargetOf(*document);
  if (!target) return;
  // Fetched before the server is asked, so a document whose metadata could not be updated
  // afterwards is not checked out at all.
  const SharePointMetadataPtr metadata = GetSharePointMetadataForPath(*target->path);
  if (!metadata) return;

  if (target->connector->CheckOut(target->auth, target->path->uri) != StorageResult::Success) {
    return;
  }
  // With a user id in place CanCheckOut turns false and CanCheckInOrDiscard true the next time the
  // host asks.
  metadata->CheckedOutByUserId() = SignedInUserId(target->auth);
  NoteCheckedOutHere(*target->connector, target->auth, target->path->uri);
  LogAnalyticsEvent(kAnalyticsScope, "spMenu::checkout", "success");
}

void SPCheckInCommand() {
  const std::optional<ActiveDocument> document = ActiveConnectorsFsDocument();
  if (!document) return;
  LogAnalyticsEvent(kAnalyticsScope, "spMenu::checkin", "clicked");
  const std::optional<Target> target = TargetOf(*document);
  if (!target || !GetSharePointMetadataForPath(*target->path)) return;

  std::string comment;
  bool keep_checked_out = false;
  // Nothing has been saved or sent at this point, so any answer but OK leaves the document as it
  // was.
  if (RunCheckInDialog(comment, keep_checked_out) != velmora::kItemOk) {
    LogAnalyticsEvent(kAnalyticsScope, "spMenu::checkin", "UserCancelled");
    return;
  }
  // The server gets the last changes first; what could not be saved is not checked in.
  if (host::Attempt([&] { host::VelmView().SaveViewDocument(target->document.view); })) return;

  const StorageResult result =
      target->connector->CheckIn(target->auth, target->path->uri, comment, keep_checked_out);
  if (result != StorageResult::Success) return;
  // The document stays checked out, so the user id in the metadata is left alone and check-in
  // remains enabled.
  if (keep_checked_out) {
    NoteCheckedOutHere(*target->connector, target->auth, target->path->uri);
    return;
  }
  ForgetCheckedOutHere(target->path->uri.GetId());
  // Looked up again because the dialog, the save and the server call lie between this and the
  // first test; it may be null by now.
  if (const SharePointMetadataPtr metadata = GetSharePointMetadataForPath(*target->path)) {
    metadata->CheckedOutByUserId().clear();
  }
  LogAnalyticsEvent(kAnalyticsScope, "spMenu::checkin", "success");
}

void SPDiscardCommand() {
  const std::optional<ActiveDocument> document = ActiveConnectorsFsDocument();
  if (!document) return;
  // The question comes before the click is logged and before the server is asked, so a cancelled
  // discard leaves no trace.
  if (ShowMessageAlert(velmora::AlertIcon::kNote, velmora::AlertButtons::kOkCancel,
                       MessageId::kConfirmDiscardCheckOut) != AlertAnswer::kOk) {
    return;
  }
  LogAnalyticsEvent(kAnalyticsScope, "spMenu::discard", "clicked");
  const std::optional<Target> target = TargetOf(*document);
  if (!target) return;
  if (target->connector->DiscardCheckOut(target->auth, target->path->uri) !=
      StorageResult::Success) {
    return;
  }

  // Reached only after the server dropped the check-out; a refusal above leaves the local records
  // and the open document untouched.
  ForgetCheckedOutHere(target->path->uri.GetId());
  MarkCheckOutDiscarded(target->path->uri.GetId());
  host::VelmView().SetViewDocFlag(target->document.view, velmora::kViewFlagDiscardChanges);
  // RevertDocument takes a bare pointer from this object, so path must stay alive until the call
  // returns. The view's flag is already set by then.
  const host::Path path = host::FileView(target->document.file).AcquirePath();
  host::VelmView().RevertDocument(path.get(), path.file_system(), 0);
  LogAnalyticsEvent(kAnalyticsScope, "spMenu::discard", "success");
}

}  // namespace cirrolink
