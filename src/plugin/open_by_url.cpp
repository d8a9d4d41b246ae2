#include "plugin/open_by_url.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "connectors/common/microsoft.h"
#include "core/accounts/account_manager.h"
#include "core/accounts/add_account.h"
#include "core/json/json_value.h"
#include "core/storage/registry.h"
#include "core/storage/settings.h"
#include "core/text/encoding.h"
#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink {
namespace {

using host::VelmViewUserInterface;

constexpr std::int16_t kTokenWritten = 1;

// The best token that an account has, and what a sign-in for a better one should be told.
struct TokenOffer {
  TokenResult token;
  host::Cabinet sign_in;  // Null when none is called for.
};

TokenOffer OfferOneDriveToken(TPStorageBase& connector, const AuthInfoPtr& auth,
                              const TokenResult& own) {
  constexpr std::int32_t kNoStatus = 0;  // Leaves it to the connector's probe.
  const bool will_do =
      own.result == StorageResult::Success && !connector.IsEndpointGone(auth, kNoStatus);
  return {own, will_do ? host::Cabinet() : host::MakeCabinet()};
}

TokenOffer OfferGraphToken(TPStorageBase& connector, const TPStorageAuthInfo& auth,
                           const std::string& account_id, const std::string& file_url) {
  // The account itself must keep the token for its own resource.
  const auto graph = std::make_shared<TPStorageAuthInfo>(auth);
  connector.GetTokenForResource(graph, VelmViewUserInterface().UseV2ForOneDriveBusiness()
                                           ? GraphDefaultScope()
                                           : GraphRootUrl());
  TokenOffer offer = {graph->GetAccessToken(/*allow_refresh=*/true)};
  if (offer.token.result != StorageResult::Success || file_url.starts_with("/me/drive/items")) {
    return offer;
  }

  if (connector.GetSharedFileMetadata(graph, file_url) &&
      VelmViewUserInterface().UseResourceCheckForODB() &&
      ReadTokenScopes(offer.token.value).find("Files.Read.All") == std::string::npos) {
    offer.sign_in = host::MakeCabinet();
    offer.sign_in.PutString("accountId", account_id);
    offer.sign_in.PutBool("isSharedFile", true);
  }
  return offer;
}

// A path such as "/me/drive/items/…" is one of Graph's. Two slashes, or a backslash that a client
// may read as one, would name another host; and clients drop tabs and line breaks from an
// address, so "/\t/evil.test" reads as "//evil.test". Graph's paths may hold spaces.
std::string AddressOf(std::string_view file_url) {
  const bool is_graph_path = file_url.starts_with('/') && !file_url.starts_with("//") &&
                             file_url.find_first_of("\\\t\n\r") == std::string_view::npos;
  return is_graph_path ? GraphRootUrl() + std::string(file_url.substr(1)) : std::string(file_url);
}

// The account's token goes only where its service answers, and only over TLS: a document may hold
// a link to any address, and opening it comes here. The web site's hosts are asked for only when
// the service's are not the address's, since a connector may have to ask its service for them.
bool MayHandTokenFor(const TPStorageBase& connector, const AuthInfoPtr& auth,
                     const std::optional<std::string>& file_url) {
  if (!file_url || file_url->empty()) return true;
  const std::string address = AddressOf(*file_url);
  return IsAddressOn(address, connector.GetServiceHosts(auth)) ||
         IsAddressOn(address, connector.GetWebSiteHosts(auth));
}

// Nothing unless the sign-in ends with a token.
std::optional<TokenResult> SignInAgain(const std::string& connector_key, host::CabinetView sign_in,
                                       host::CabinetView parameters) {
  const std::optional<std::string> id = AddAccountStep(connector_key, sign_in);
  if (!id || id->empty()) return std::nullopt;
  parameters.PutText("accountId", *id);

  const AuthInfoPtr auth = GetAccountManager().GetAccount(connector_key, *id);
  if (!auth) return std::nullopt;
  TokenResult token = auth->GetAccessToken(/*allow_refresh=*/true);
  if (token.result != StorageResult::Success) return std::nullopt;
  return token;
}

}  // namespace

std::int16_t OpenFileByUrl(const std::string& connector_key, const std::string& account_id,
                           host::CabinetView parameters) {
  if (connector_key.empty()) return 0;
  const std::optional<std::string> file_url = parameters.GetString("fileUrl");
  // An address of another kind is not "no address": it cannot be checked.
  const bool is_readable = file_url || !parameters.Has("fileUrl");
  parameters.Remove("fileUrl");

  TPStorageBase* connector = FindStorage(connector_key);
  const AuthInfoPtr auth = GetAccountManager().GetAccount(connector_key, account_id);
  if (!is_readable || !connector || !auth || !MayHandTokenFor(*connector, auth, file_url)) {
    return 0;
  }

  TokenOffer offer = {auth->GetAccessToken(/*allow_refresh=*/true)};
  if (connector_key == kOneDriveKey && VelmViewUserInterface().UseGraphForOneDrive()) {
    offer = OfferOneDriveToken(*connector, auth, offer.token);
  } else if (connector_key == kOneDriveBusinessKey && file_url) {
    offer = OfferGraphToken(*connector, *auth, account_id, *file_url);
  }
  if (offer.sign_in) {
    offer.token = SignInAgain(connector_key, offer.sign_in, parameters).value_or(offer.token);
  }

  if (offer.token.result == StorageResult::Success) {
    parameters.PutText("accessToken", offer.token.value);
    return parameters ? kTokenWritten : 0;
  }
  // The number of BadRequest is that of a token written.
  const bool is_ambiguous = offer.token.result == StorageResult::BadRequest;
  return static_cast<std::int16_t>(is_ambiguous ? StorageResult::Failure : offer.token.result);
}

std::string ReadTokenScopes(std::string_view token) {
  // A dot at the very end starts no further part.
  if (token.ends_with('.')) token.remove_suffix(1);
  if (std::ranges::count(token, '.') != 2) return {};

  const std::size_t start = token.find('.') + 1;
  const std::string claims = Base64UrlDecode(token.substr(start, token.rfind('.') - start));
  return JsonText(ParseJsonDocument(claims), "[scp]");
}

}  // namespace cirrolink
