#include "core/accounts/sign_in.h"

#include <random>
#include <utility>

#include "core/messages/alerts.h"
#include "core/messages/log.h"
#include "core/text/encoding.h"
#include "core/text/strings.h"
#include "host/application.h"
#include "host/tables.h"

namespace cirrolink {
namespace {

using velmora::SignInResult;

constexpr std::int32_t kWindowWidth = 650;
constexpr std::int32_t kWindowHeight = 750;
constexpr char kRemoveSessionKey[] = "removeSessionOnClose";
constexpr char kResponseUrlKey[] = "responseURL";

host::Cabinet OrEmpty(host::Cabinet cabinet) {
  return cabinet ? std::move(cabinet) : host::MakeCabinet();
}

// 128 bits that a forged redirect to the host's window cannot guess, which matters most where
// there is no PKCE. The browser workflow keeps the application parameter: its relay and the
// harness, which builds the address in one call and hands back the redirect in another, are given
// that.
std::string SignInState(const TPStorageConstants& constants) {
  if (!UseInAppSignIn()) return constants.GetAppParameter();
  constexpr char kDigits[] = "0123456789abcdef";
  std::random_device entropy;
  std::string state;
  for (int word = 0; word < 4; ++word) {
    for (std::uint32_t bits = entropy(), digit = 0; digit < 8; ++digit, bits >>= 4) {
      state += kDigits[bits & 0xF];
    }
  }
  return state;
}

void BuildSignInParams(const TPStorageConstants& constants, host::CabinetView configuration,
                       host::CabinetView authorize, host::CabinetView token) {
  configuration.PutString("client_id", constants.GetClientId());
  configuration.PutString("client_secret", constants.GetClientSecret());
  configuration.PutString("authorizeURL", constants.GetAuthorizeUrl());
  configuration.PutString("accesstokenURL", constants.GetTokenUrl());
  configuration.PutString("redirect_uri", constants.GetRedirectUri());

  authorize.PutString("response_type", "code");
  authorize.PutString("state", SignInState(constants));
  authorize.PutInteger("window_width", kWindowWidth);
  authorize.PutInteger("window_height", kWindowHeight);
  authorize.PutBool("iswindowresizable", true);
  if (!authorize.Has(kRemoveSessionKey)) authorize.PutBool(kRemoveSessionKey, true);
  authorize.PutBool("showCancelButtonIfIdle", true);
  token.PutString("grant_type", "authorization_code");

  if (!UseInAppSignIn()) return;
  authorize.PutBool("isConnectorSignIn", true);

  if (!constants.UsesPkce()) return;
  // The host supplies the challenge and the verifier.
  authorize.PutBool("isPKCEWorkflow", true);
  authorize.PutString("code_challenge", "");
  authorize.PutString("code_challenge_method", "S256");
  authorize.PutString("access_type", "offline");
  token.PutBool("isPKCEWorkflow", true);
  token.PutString("code_verifier", "");
}

AuthInfoPtr ParseTokenResult(const TPStorageBase& connector, host::CabinetView result) {
  TokenGrant grant = {.access_token = result.GetStringOrText("access_token").value_or(""),
                      .refresh_token = result.GetStringOrText("refresh_token"),
                      .scope = result.GetStringOrText("scope").value_or("")};
  if (grant.access_token.empty()) return nullptr;
  if (const auto lifetime = result.GetStringOrText("expires_in")) {
    grant.expires_in = ParseLeadingInteger(*lifetime);
  }
  return connector.CreateAuthInfo(grant);
}

// Turns the host's answer into tokens, or into an alert; either way it is an analytics event.
AuthInfoPtr Conclude(TPStorageBase& connector, SignInResult answer, host::CabinetView result) {
  const auto record = [&](const char* outcome) {
    LogAnalyticsEvent(connector.constants().GetConnectorName(), "Authentication", outcome);
  };

  switch (answer) {
    case SignInResult::kTokensReceived:
      if (AuthInfoPtr auth = ParseTokenResult(connector, result)) {
        record("Success");
        return auth;
      }
      break;
    case SignInResult::kOffline:
    case SignInResult::kUnreachable:
      ShowNoInternetAlert();
      return nullptr;
    case SignInResult::kOAuthError:
      if (result.GetString("error") == "access_denied") {
        record("Failure:UserDeniedAccess");
        return nullptr;
      }
      if (result.GetString("error") == "invalid_client") {
        record("Failure:InvalidClient");
        ShowSsoAddAccountErrorAlert();
        return nullptr;
      }
      break;
    case SignInResult::kWindowClosed:
      record("Failure:UserClosedWindow");
      return nullptr;
    case SignInResult::kFailed:
    case SignInResult::kExchangeFailed:
      break;
    default:
      return nullptr;
  }

  record("Failure:GeneralError");
  if (connector.IsEndpointGone(nullptr, result.GetInteger("responsecode", -1))) {
    ShowOutdatedVersionAlert();
  } else {
    ShowAddAccountErrorAlert();
  }
  return nullptr;
}

}  // namespace

bool UseInAppSignIn() {
  // The browser is the default under the harness, and only there.
  return !host::OpenPreferenceCabinet(host::kLockdownSection, "Services")
              .GetBool("BrowserConnectorSigninWorkflow", host::IsAutomationModeOn());
}

bool IsSignInAutomated() { return host::IsAutomationModeOn() && !UseInAppSignIn(); }

AuthInfoPtr SignInWithBrowserWorkflow(TPStorageBase& connector, host::CabinetView parameters) {
  const TPStorageConstants& constants = connector.constants();
  const host::Cabinet authorize = OrEmpty(constants.GetSignInParams(parameters, false));
  const host::Cabinet token = OrEmpty(constants.GetTokenParams());
  const host::Cabinet configuration = host::MakeCabinet();
  const host::Cabinet result = host::MakeCabinet();

  if (IsSignInAutomated()) {
    if (!parameters.Has(kAuthStepKey)) {
      // The harness has signed in by itself, and hands over the token reply.
      if (!parameters.Has(kAccountInfoKey)) return nullptr;
      parameters.GetCabinet(kAccountInfoKey).CopyInto(result);
      return Conclude(connector, SignInResult::kTokensReceived, result);
    }
    if (parameters.GetString(kAuthStepKey) == kConfigureAccountStep) {
      const auto response_url = parameters.GetString(kResponseUrlKey);
      if (!response_url) return nullptr;
      authorize.PutBool("skipAuthStep", true);
      authorize.PutString(kResponseUrlKey, *response_url);
    }
  }

  BuildSignInParams(constants, configuration, authorize, token);
  const SignInResult answer = host::VelmViewUserInterface().RunBrowserSignIn(
      configuration.get(), authorize.get(), token.get(), result.get());
  return Conclude(connector, answer, result);
}

std::string BuildAuthorizeUrl(const TPStorageConstants& constants, host::CabinetView parameters) {
  std::string url = constants.GetAuthorizeUrl();
  const std::size_t query = url.find('?');
  if (query == std::string::npos) {
    url += '?';
  } else if (query + 1 < url.size() && !url.ends_with('&')) {
    url += '&';
  }

  url += "client_id=" + PercentEncodeDefault(constants.GetClientId());
  const auto append = [&](const std::string& key, const std::string& value) {
    url += '&' + key + '=' + PercentEncodeDefault(value);
  };
  append("redirect_uri", constants.GetRedirectUri());
  append("response_type", "code");
  append("state", constants.GetAppParameter());

  // These, and those that are no strings, are hints for the host's window.
  const host::Cabinet extra = constants.GetSignInParams(parameters, false);
  extra.Remove("isSharePointConnector");
  extra.Remove(kRemoveSessionKey);
  for (const auto& [key, type] : extra.Entries()) {
    if (const auto value = extra.GetString(key.c_str())) append(key, *value);
  }
  return url;
}

}  // namespace cirrolink
