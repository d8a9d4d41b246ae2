// The OAuth 2 sign-in. The host shows the page and exchanges the code; the plug-in tells it how.

#pragma once

#include <string>

#include "core/storage/storage_base.h"
#include "host/cabinet.h"

namespace cirrolink {

// Keys of the parameters with which the automation harness steers a sign-in.
inline constexpr char kAuthStepKey[] = "authStepToPerform";
inline constexpr char kAccountInfoKey[] = "accountInfo";
inline constexpr char kConfigureAccountStep[] = "configureAccount";

// True for the host's own sign-in window, false for the browser and the redirect relay.
bool UseInAppSignIn();

// Whether the automation harness drives the sign-in step by step.
bool IsSignInAutomated();

// Signs a user in. Null when that failed, of which the user and the analytics have then been told.
// `parameters` may be null.
AuthInfoPtr SignInWithBrowserWorkflow(TPStorageBase& connector, host::CabinetView parameters);

// The address of the sign-in page, for a harness that opens it by itself.
std::string BuildAuthorizeUrl(const TPStorageConstants& constants, host::CabinetView parameters);

}  // namespace cirrolink
