#include "connectors/common/tokens.h"

#include "core/text/encoding.h"
#include "core/text/strings.h"

namespace cirrolink {

std::string EncodeForm(const Form& form) {
  std::string text;
  for (const auto& [name, value] : form) {
    if (!text.empty()) text += '&';
    text.append(name).append("=").append(UrlEncode(value));
  }
  return text;
}

FormRequest::FormRequest(std::string url, const Form& form) {
  method_ = "POST";
  url_ = std::move(url);
  headers_["Content-Type"] = kFormType;
  SetBody(EncodeForm(form));
}

OAuthClient ClientOfTokens(const TPStorageConstants& constants, host::CabinetView tokens) {
  if (tokens.Has(kBrowserWorkflowKey) && tokens.GetBool(kBrowserWorkflowKey, true)) {
    return {constants.GetClientId(), constants.GetClientSecret()};
  }
  return {constants.GetLegacyClientId(), constants.GetLegacyClientSecret()};
}

std::string StoredRefreshToken(host::CabinetView tokens) {
  return tokens.GetText(kRefreshTokenKey).value_or("");
}

Form RefreshForm(std::string refresh_token, OAuthClient client) {
  return {{"grant_type", "refresh_token"},
          {"refresh_token", std::move(refresh_token)},
          {"client_id", std::move(client.id)},
          {"client_secret", std::move(client.secret)}};
}

WebResponsePtr<TokenInfo> ParseTokenResponse(const HttpReply& reply) {
  return ParseJsonResponse<TokenInfo>(reply, [](const JSONValue& json) {
    TokenInfo info = {.access_token = JsonText(json, "[access_token]"),
                      .refresh_token = JsonText(json, "[refresh_token]"),
                      .resource = JsonText(json, "[resource]"),
                      .scope = JsonText(json, "[scope]")};
    if (std::int64_t seconds = 0; GetJsonInteger(json, "[expires_in]", seconds)) {
      info.expires_in = seconds;
    } else if (std::string text; GetJsonString(json, "[expires_in]", text)) {
      info.expires_in = ParseLeadingInteger(text);
    }
    return info;
  });
}

StorageResult ApplyTokenReply(const WebResponsePtr<TokenInfo>& reply, std::string& access_token,
                              host::CabinetView tokens,
                              const std::function<StorageResult(http::Status)>& map_status) {
  if (!reply) return StorageResult::Failure;
  if (reply->status == http::kBadRequest) return StorageResult::Unauthorized;
  if (reply->status != http::kOk) return map_status(reply->status);

  const TokenInfo& info = reply->payload;
  // Without a new token the account would keep the one about to expire, under a new expiry.
  if (info.access_token.empty()) return StorageResult::Failure;
  access_token = info.access_token;
  if (!info.refresh_token.empty()) tokens.PutText(kRefreshTokenKey, info.refresh_token);
  if (info.expires_in) PutTokenExpiry(tokens, *info.expires_in);
  return StorageResult::Success;
}

}  // namespace cirrolink
