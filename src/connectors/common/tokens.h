// The OAuth 2 refresh, as far as it is the same at every service.

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/storage/storage_constants.h"
#include "web/web_request.h"
#include "web/web_response.h"

namespace cirrolink {

// Names and values, in the order in which they are sent.
using Form = std::vector<std::pair<const char*, std::string>>;

// For a body of type application/x-www-form-urlencoded, or for a query.
std::string EncodeForm(const Form& form);

// A POST of a form, without a token.
class FormRequest : public UnAuthenticatedWebRequest {
 public:
  FormRequest(std::string url, const Form& form);
};

struct OAuthClient {
  std::string id;
  std::string secret;
};

// The client that the tokens were issued to: the legacy one unless they come from this sign-in.
OAuthClient ClientOfTokens(const TPStorageConstants& constants, host::CabinetView tokens);

// Empty when there is none.
std::string StoredRefreshToken(host::CabinetView tokens);

// "grant_type", "refresh_token", "client_id" and "client_secret". A service may add to it.
Form RefreshForm(std::string refresh_token, OAuthClient client);

// A text is empty when the reply lacks it.
struct TokenInfo {
  std::string access_token;
  std::string refresh_token;
  std::optional<std::int64_t> expires_in;  // A number, or a text that holds one.
  std::string resource;
  std::string scope;
};

WebResponsePtr<TokenInfo> ParseTokenResponse(const HttpReply& reply);

// What a refresh answers. On 200 it takes over the access token and, as far as the reply has them,
// the refresh token and the expiry; a 200 without an access token is a failure that changes
// nothing. 400 means that the grant is gone.
StorageResult ApplyTokenReply(const WebResponsePtr<TokenInfo>& reply, std::string& access_token,
                              host::CabinetView tokens,
                              const std::function<StorageResult(http::Status)>& map_status);

}  // namespace cirrolink
