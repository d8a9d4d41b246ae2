#pragma once

#include <memory>
#include <string>

#include "connectors/common/fixed_root.h"

namespace cirrolink {

// Box: one tree per account, rooted at the folder "0", with files addressed by id.
class BoxStorageImpl : public FixedRootStorage {
 public:
  BoxStorageImpl();

  bool IsEnabled() const override;

  StorageResult CreateAccount(const AuthInfoPtr& auth, const AccountRequest& request,
                              std::unique_ptr<StorageAccount>& account) override;
  StorageResult RefreshAccessToken(std::string& access_token, host::CabinetView tokens) override;
  StorageResult RevokeAccess(const AuthInfoPtr& auth) override;

  bool IsEndpointGone(const AuthInfoPtr& auth, std::int32_t status) override;
  // Box refuses "." and "..", names of more than 255 characters, a blank at either end, control
  // characters, and the characters that no service takes.
  bool IsFileNameValid(std::string_view name) const override;
  std::string GetWebUrl(const AssetMetadataPtr& metadata) const override;
  std::string GetHomeUrl(const AuthInfoPtr& auth) const override;
  // A company's site is a host of the web site's own domain; shared links have two more hosts.
  std::vector<std::string> GetWebSiteHosts(const AuthInfoPtr& auth) const override;

  StorageResult GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                            AssetMetadataPtr& metadata, bool want_listing) override;
  AssetMetadataPtr CloneMetadata(const AssetMetadata& metadata) const override;
  StorageResult Download(const AuthInfoPtr& auth, const AssetURI& uri, host::TempFile& file,
                         const AssetMetadataPtr& metadata, const DownloadOptions& options) override;
  StorageResult Upload(const AuthInfoPtr& auth, const AssetURI& uri, host::FileView file,
                       AssetMetadataPtr& metadata, const UploadOptions& options) override;
};

}  // namespace cirrolink
