#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/storage/storage_result.h"
#include "host/cabinet.h"

namespace cirrolink {

// Keys of the token cabinet. A connector may add its own.
inline constexpr char kRefreshTokenKey[] = "refreshToken";
inline constexpr char kExpiresInKey[] = "expiresIn";
inline constexpr char kExpiresAtKey[] = "expiresAt";  // Seconds since 1970, as a decimal text.
inline constexpr char kBrowserWorkflowKey[] = "SigninWithBrowserWorkflow";

// A secret, which is not empty exactly when the result is success.
struct TokenResult {
  StorageResult result = StorageResult::Failure;
  std::string value;
};

// What one account needs to call its service. The account and every request made for it share one
// object, so that all of them see a refresh, or the loss of the tokens.
class TPStorageAuthInfo {
 public:
  // Raises without a connector key.
  explicit TPStorageAuthInfo(std::string connector_key, std::string access_token = {},
                             host::Cabinet tokens = {}, std::string scope = {});
  // An independent copy: refreshing it leaves the account alone.
  TPStorageAuthInfo(const TPStorageAuthInfo& other);
  TPStorageAuthInfo& operator=(const TPStorageAuthInfo&) = delete;

  // The stored form: the token cabinet with "accessToken" in it. Null when there is nothing.
  host::Cabinet ToCabinet() const;
  static std::shared_ptr<TPStorageAuthInfo> FromCabinet(host::CabinetView stored,
                                                        std::string connector_key);

  // With `allow_refresh`, a token that is missing or about to expire is first renewed through the
  // connector, and the account is stored again.
  TokenResult GetAccessToken(bool allow_refresh);
  void SetAccessToken(std::string token) { access_token_ = std::move(token); }

  // Forgets the access token and the token cabinet.
  void Clear();
  bool IsEmpty() const { return access_token_.empty() && !tokens_; }

  const std::string& connector_key() const { return connector_key_; }
  const std::string& scope() const { return scope_; }
  // Null once cleared. Any request may clear it, so do not keep the view across one.
  host::CabinetView tokens() const { return tokens_; }

  // The user's identity at the service, which is not the id that the host keeps the account under.
  // Empty until an account takes this auth info.
  const std::string& user_id() const { return user_id_; }
  void set_user_id(std::string user_id) { user_id_ = std::move(user_id); }

 private:
  StorageResult Refresh();

  std::string connector_key_;
  std::string access_token_;
  host::Cabinet tokens_;
  std::string scope_;
  std::string user_id_;
};

using AuthInfoPtr = std::shared_ptr<TPStorageAuthInfo>;

// Notes in a token cabinet that the access token lasts `seconds` from now.
void PutTokenExpiry(host::CabinetView tokens, std::int64_t seconds);

}  // namespace cirrolink
