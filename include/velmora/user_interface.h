// The table "VelmViewUserInterface": accounts, sign-in, HTTP, switches, log and analytics.

#pragma once

#include "velmora/connector.h"
#include "velmora/documents.h"
#include "velmora/http.h"
#include "velmora/types.h"
#include "velmora/view.h"

namespace velmora {

enum class SignInResult : std::int32_t {
  kTokensReceived = 0,
  kOffline = 1,
  kOAuthError = 2,  // The result holds "error".
  kUnreachable = 3,
  kFailed = 4,
  kWindowClosed = 7,
  kExchangeFailed = 9,  // The result holds "responsecode" and "responsebody".
};

using DialogIconProc = HostIcon (*)(const char* name);

// An object of the host's, called through its table of operations.
struct HostSandboxBroker {
  struct Operations {
    void (*EnableWindow)(HostSandboxBroker* broker, NativeWindow window, Bool16 enable);
  };
  const Operations* operations;
};

struct VelmViewUserInterfaceTable {
  const char* (*GetApplicationName)();  // "Velmora", or "Skimlo" for the free edition.
  void (*GetProductNameText)(HostText name);
  // Sets `text` from the string dictionary of `module`; false when it has no such key.
  Bool16 (*GetLocalizedString)(ModuleHandle module, const char* key, HostText text);

  void (*WriteLog)(std::int32_t level, const char* line);
  void (*LogAnalyticsEvent)(const char* scope, const char* event, const char* value);

  void (*WriteBoolPreference)(const char* section, const char* key, Bool16 value);
  Bool16 (*IsFeatureToggleOn)(const char* name);
  std::uint16_t (*GetConnectorApiVersion)();
  Bool16 (*IsMetadataCacheEnabled)();
  Bool16 (*UseGraphForOneDrive)();
  Bool16 (*UseV2ForOneDriveBusiness)();
  Bool16 (*UseResourceCheckForODB)();

  // 0 is success. The records stay the module's, and must last until it unloads.
  std::int16_t (*RegisterConnector)(Atom file_system, const HostConnectorRecord* record,
                                    const HostConnectorUrlRecord* url_record, void* reserved);
  // A new cabinet {"count": n, "accounts": {"0": {"id": text, "info": cabinet}, ...}}, or null.
  HostCabinet (*LoadConnectorAccounts)(HostText connector_key, void* reserved);
  // Takes `info` in every case. Answers the account's id, which stays the host's and is valid
  // until the next store, or null when nothing was stored.
  HostText (*StoreConnectorAccounts)(HostText connector_key, HostText label, HostCabinet info);

  // Runs an OAuth 2 authorization-code grant and fills `result` from the token reply. The caller
  // keeps all four cabinets.
  SignInResult (*RunBrowserSignIn)(HostCabinet configuration, HostCabinet authorize,
                                   HostCabinet token, HostCabinet result);
  // Shows a page until it leads to `redirect_uri`.
  Bool16 (*OpenUrl)(const char* url, const char* redirect_uri);

  // Synchronous: a completion callback that is called at all has returned when this returns.
  ErrorCode (*ExecuteHttpRequest)(const HostHttpRequest* request);

  // How much larger than designed the interface is drawn: 1.5 is 150 %.
  double (*GetUIScale)(std::int32_t reserved);

  // Which menu is the File menu: kMenuLayoutFirstIsFile, or anything else for the one so named.
  std::int32_t (*GetMenuLayoutKind)();
  // Null when the menu has no item of that name; what is found must be released.
  HostMenuItem (*FindMenuItemByName)(HostMenu menu, const char* name);
  // The document in front, or null.
  ViewDocument (*GetActiveViewDoc)();

  // What a dialog of a module needs of the host before it is made.
  Bool16 (*IsDialogContextReady)();
  void (*GetDialogContext)();
  void (*InitDialogContext)();
  // A host that runs in a sandbox makes its dialogs in steps (UITCORE.CreateDialogFromResource).
  Bool16 (*IsSandboxed)();
  Bool16 (*IsSandboxModalReparenting)();
  // The host's window around a dialog of a module: made with VelmView.CreateDialogWindow, and for
  // a modal one attached to its parent until the dialog goes.
  void (*ConfigureDialogWindow)(HostWindow window, std::int32_t reserved);
  void (*AttachModalWindow)(HostWindow window, ParentHandle modal_parent);
  void (*DetachModalWindow)(ParentHandle modal_parent);

  // The procedure through which the host finds a dialog's icons by name. Answers the one before.
  DialogIconProc (*SwapDialogCallback)(DialogIconProc procedure);
  // In a sandbox, what enables and disables the windows outside it; null elsewhere.
  HostSandboxBroker* (*GetSandboxParentWindow)();
};

}  // namespace velmora
