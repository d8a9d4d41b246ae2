/*
 * Connects the tests' service to the module's storage interface. TestStorageConstants supplies the
 * hosts, addresses and client; the token and user calls build requests from them, pass these to
 * SendRequest with a parser, and turn the reply's status into a StorageResult through ResultOf.
 * The item calls send nothing and answer at once. InstallTestConnector adds the connector first
 * and registers it second, because registration works on the object that the registry now holds.
 */
#include "tests/support/test_connector.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "connectors/common/sign_in_settings.h"
#include "connectors/common/status_map.h"
#include "connectors/common/tokens.h"
#include "core/accounts/account.h"
#include "core/storage/registry.h"
#include "filesystem/file_system.h"
#include "host/protected.h"
#include "host/tables.h"
#include "plugin/connector_records.h"
#include "web/send_request.h"

namespace cirrolink {
namespace {

constexpr StatusRule kTestRules[] = {{http::kGone, StorageResult::EndpointGone}};

class TestStorageConstants final : public TPStorageConstants {
 public:
  std::string GetConnectorKey() const override { return kTestConnectorKey; }
  std::string GetDisplayName() const override { return "Test Drive"; }
  std::string GetConnectorName() const override { return "Connector.TestDrive"; }
  // The settings are read at each call and not kept in a member, so a test can change a host's
  // preference after the connector has been built.
  std::vector<std::string> GetServiceHosts() const override {
    return {kTestLoginHostSetting.Read(), kTestApiHostSetting.Read()};
  }

  std::string GetAuthorizeUrl() const override { return kTestLoginHostSetting.Url("/authorize"); }
  std::string GetTokenUrl() const override { return kTestLoginHostSetting.Url("/token"); }
  std::string GetRedirectUri() const override { return RedirectUri("://testlogin/"); }
  std::string GetClientId() const override { return kTestClientIdSetting.Read(); }
  std::string GetClientSecret() const override { return kTestClientSecretSetting.Read(); }
  // Both legacy getters return the current client, so a refresh or revocation sends the same
  // credentials whichever pair ClientOfTokens picks.
  std::string GetLegacyClientId() const override { return GetClientId(); }
  std::string GetLegacyClientSecret() const override { return GetClientSecret(); }

  host::Cabinet GetSignInParams(host::CabinetView, bool) const override {
    host::Cabinet parameters = host::MakeCabinet();
    parameters.PutString("scope", "files offline");
    return parameters;
  }
};

class UserRequest final : public AuthenticatedWebRequest {
 public:
  // The address and header belong to the base class, so they are set in the body and not in the
  // initialiser list.
  UserRequest(AuthInfoPtr auth, std::string url) : AuthenticatedWebRequest(std::move(auth)) {
    url_ = std::move(url);
    headers_["Accept"] = kJsonType;
  }
};

WebResponsePtr<UserInfo> ParseUserResponse(const HttpReply& reply) {
  return ParseJsonResponse<UserInfo>(reply, [](const JSONValue& json) {
    UserInfo user = ReadUserInfo(json);
    user.name = JsonText(json, "[name]");
    user.login = JsonText(json, "[login]");
    return user;
  });
}

}  // namespace

TestStorageImpl::TestStorageImpl() : TPStorageBase(std::make_unique<TestStorageConstants>()) {}

// The account is assigned only after a reply with status 200; on the other returns the caller's
// pointer is left as it was. A missing reply is a Failure, while a reply with another status goes
// through ResultOf, so the caller can tell the two apart.
StorageResult TestStorageImpl::CreateAccount(const AuthInfoPtr& auth, const AccountRequest&,
                                             std::unique_ptr<StorageAccount>& account) {
  return host::Protected(StorageResult::Failure, [&] {
    const auto reply = FetchUser(auth);
    if (!reply) return StorageResult::Failure;
    if (reply->status != http::kOk) return ResultOf(reply->status);
    account = StorageAccount::Create(auth, {.user_id = reply->payload.id,
                                            .user_name = reply->payload.name,
                                            .tooltip = reply->payload.login});
    return StorageResult::Success;
  });
}

StorageResult TestStorageImpl::RefreshAccessToken(std::string& access_token,
                                                  host::CabinetView tokens) {
  // Counted before anything can fail, so a call that ends below for want of a refresh token counts
  // too.
  ++refresh_calls_;
  return host::Protected(StorageResult::Failure, [&] {
    std::string refresh_token = StoredRefreshToken(tokens);
    // Without a refresh token nothing is sent.
    if (refresh_token.empty()) return StorageResult::BadRequest;
    const auto reply = SendRequest<TokenInfo>(
        std::make_shared<FormRequest>(
            constants().GetTokenUrl(),
            RefreshForm(std::move(refresh_token), ClientOfTokens(constants(), tokens))),
        ParseTokenResponse);
    // ApplyTokenReply gets ResultOf as a callback, so that the shared token code judges a refused
    // refresh by this connector's own status rules.
    return ApplyTokenReply(reply, access_token, tokens,
                           [this](http::Status status) { return ResultOf(status); });
  });
}

StorageResult TestStorageImpl::RevokeAccess(const AuthInfoPtr& auth) {
  return host::Protected(StorageResult::Failure, [&] {
    // A null auth is read as an empty cabinet view. The return on an empty token must stay ahead
    // of the next use of auth->tokens(), which has no null check of its own.
    const std::string token = StoredRefreshToken(auth ? auth->tokens() : host::CabinetView());
    if (token.empty()) return StorageResult::BadRequest;
    const OAuthClient client = ClientOfTokens(constants(), auth->tokens());
    const auto reply = SendRequest<EmptyResponse>(
        std::make_shared<FormRequest>(
            kTestLoginHostSetting.Url("/revoke"),
            Form{{"client_id", client.id}, {"client_secret", client.secret}, {"token", token}}),
        MakeResponse<EmptyResponse>);
    // Even a 200 passes through ResultOf; Failure is chosen here only when there is no reply at
    // all.
    return reply ? ResultOf(reply->status) : StorageResult::Failure;
  });
}

bool TestStorageImpl::IsEndpointGone(const AuthInfoPtr&, std::int32_t status) {
  return status == http::kGone;
}

std::optional<AssetURI> TestStorageImpl::GetRootUri(const AuthInfoPtr&) {
  // A fixed folder stands as the root although the connector has no items, so callers get a URI
  // and not an empty optional.
  return AssetURI({.id = "root", .is_folder = true});
}

std::string TestStorageImpl::GetWebUrl(const AssetMetadataPtr&) const { return {}; }

std::string TestStorageImpl::GetHomeUrl(const AuthInfoPtr&) const {
  return kTestApiHostSetting.Url("/");
}

StorageResult TestStorageImpl::GetMetadata(const AuthInfoPtr&, const AssetURI&, AssetMetadataPtr&,
                                           bool) {
  return StorageResult::Failure;
}

AssetMetadataPtr TestStorageImpl::CloneMetadata(const AssetMetadata&) const { return nullptr; }

StorageResult TestStorageImpl::Download(const AuthInfoPtr&, const AssetURI&, host::TempFile&,
                                        const AssetMetadataPtr&, const DownloadOptions&) {
  return StorageResult::Failure;
}

StorageResult TestStorageImpl::Upload(const AuthInfoPtr&, const AssetURI&, host::FileView,
                                      AssetMetadataPtr&, const UploadOptions&) {
  return StorageResult::Failure;
}

WebResponsePtr<UserInfo> TestStorageImpl::FetchUser(const AuthInfoPtr& auth,
                                                    std::optional<std::string> url) {
  // The default address is worked out only when no url was given. Tests pass one to see how
  // SendRequest treats a foreign host with the same auth and parser.
  return SendRequest<UserInfo>(
      std::make_shared<UserRequest>(auth, url ? std::move(*url) : kTestApiHostSetting.Url("/me")),
      ParseUserResponse);
}

StorageResult TestStorageImpl::ResultOf(http::Status status) const {
  return MapStatus(kTestRules, status);
}

TestStorageImpl& InstallTestConnector() {
  // Declared outside the lambda so that the reference which AddStorage returns outlives it. The
  // cast back to TestStorageImpl holds because that is the type handed over in the same
  // expression.
  TestStorageImpl* connector = nullptr;
  const velmora::ErrorCode error = host::Attempt([&] {
    connector = &static_cast<TestStorageImpl&>(AddStorage(std::make_unique<TestStorageImpl>()));
    host::Require(RegisterConnectorWithHost(*connector, host::AtomOf(kFileSystemName)));
  });
  // Turns a nonzero error code into a C++ exception, so the return below is reached only with the
  // pointer set.
  if (error) throw std::runtime_error("the test connector could not be installed");
  return *connector;
}

}  // namespace cirrolink
