// A connector of the tests' own, for the service of test_service.h. It signs in, says who the user
// is, refreshes and revokes tokens, and makes one authenticated request; it has no items.
//
// Like the real connectors it reads its client and its hosts from the preferences in the section
// "Cirrolink", and sends every request through SendRequest.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "connectors/common/user_info.h"
#include "core/storage/settings.h"
#include "core/storage/storage_base.h"
#include "web/web_response.h"

namespace cirrolink {

inline constexpr char kTestConnectorKey[] = "testDrive";

inline constexpr Setting kTestClientIdSetting = {"TestDriveClientId"};
inline constexpr Setting kTestClientSecretSetting = {"TestDriveClientSecret"};
inline constexpr Setting kTestLoginHostSetting = {"TestDriveLoginHost", "login.cirrolink.test"};
inline constexpr Setting kTestApiHostSetting = {"TestDriveApiHost", "api.cirrolink.test"};

class TestStorageImpl final : public TPStorageBase {
 public:
  TestStorageImpl();

  StorageResult CreateAccount(const AuthInfoPtr& auth, const AccountRequest& request,
                              std::unique_ptr<StorageAccount>& account) override;
  StorageResult RefreshAccessToken(std::string& access_token, host::CabinetView tokens) override;
  StorageResult RevokeAccess(const AuthInfoPtr& auth) override;
  bool IsEndpointGone(const AuthInfoPtr& auth, std::int32_t status) override;

  std::optional<AssetURI> GetRootUri(const AuthInfoPtr& auth) override;
  std::string GetWebUrl(const AssetMetadataPtr& metadata) const override;
  std::string GetHomeUrl(const AuthInfoPtr& auth) const override;

  // It has no items: these answer Failure, and null.
  StorageResult GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                            AssetMetadataPtr& metadata, bool want_listing) override;
  AssetMetadataPtr CloneMetadata(const AssetMetadata& metadata) const override;
  StorageResult Download(const AuthInfoPtr& auth, const AssetURI& uri, host::TempFile& file,
                         const AssetMetadataPtr& metadata, const DownloadOptions& options) override;
  StorageResult Upload(const AuthInfoPtr& auth, const AssetURI& uri, host::FileView file,
                       AssetMetadataPtr& metadata, const UploadOptions& options) override;

  // Asks who is signed in, at `url` or else at the service's own address. May raise.
  WebResponsePtr<UserInfo> FetchUser(const AuthInfoPtr& auth,
                                     std::optional<std::string> url = std::nullopt);

  StorageResult ResultOf(http::Status status) const;

  // How often RefreshAccessToken was called.
  int refresh_calls() const { return refresh_calls_; }

 private:
  int refresh_calls_ = 0;
};

// Adds the connector to the registry of a module that has been initialised, and registers it with
// the host. Throws when that fails.
TestStorageImpl& InstallTestConnector();

}  // namespace cirrolink
