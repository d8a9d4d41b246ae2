#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "connectors/common/fixed_root.h"
#include "connectors/onedrive/onedrive_constants.h"

namespace cirrolink {

// OneDrive for personal Microsoft accounts. Its browsing, download and upload also serve business
// accounts, on whatever API base the connector gives.
class OneDriveStorageImpl : public FixedRootStorage {
 public:
  OneDriveStorageImpl();

  bool IsEnabled() const override;
  void SignOutWebSession() override;

  StorageResult CreateAccount(const AuthInfoPtr& auth, const AccountRequest& request,
                              std::unique_ptr<StorageAccount>& account) override;
  StorageResult RefreshAccessToken(std::string& access_token, host::CabinetView tokens) override;
  bool IsEndpointGone(const AuthInfoPtr& auth, std::int32_t status) override;

  std::string GetWebUrl(const AssetMetadataPtr& metadata) const override;
  std::string GetHomeUrl(const AuthInfoPtr& auth) const override;

  StorageResult GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                            AssetMetadataPtr& metadata, bool want_listing) override;
  AssetMetadataPtr CloneMetadata(const AssetMetadata& metadata) const override;
  StorageResult Download(const AuthInfoPtr& auth, const AssetURI& uri, host::TempFile& file,
                         const AssetMetadataPtr& metadata, const DownloadOptions& options) override;
  StorageResult Upload(const AuthInfoPtr& auth, const AssetURI& uri, host::FileView file,
                       AssetMetadataPtr& metadata, const UploadOptions& options) override;

  // Where the account's drive is served: "…/me" of Graph, or another API. Empty when unknown.
  virtual std::string GetApiBaseUri(const AuthInfoPtr& auth) const;

  // What it means that GetApiBaseUri has no answer: an account that has lost its tokens must sign
  // in again.
  static StorageResult WithoutApiBase(const AuthInfoPtr& auth);

  // What a status that no operation took for its own means. May ask the service whether its API
  // is gone; `auth` may be null, which asks nothing.
  StorageResult MapOneDriveStatus(const AuthInfoPtr& auth, std::int32_t status);

 protected:
  explicit OneDriveStorageImpl(std::unique_ptr<const OneDriveStorageConstants> constants);

 private:
  // Whether the file at `address`, which an upload by name would replace, is the document of
  // `uri` at the expected version. Another file there, or none, answers PreconditionFailed; one
  // that the service gives without a tag cannot be told, a Failure.
  StorageResult CheckFileAt(const AuthInfoPtr& auth, std::string address, const AssetURI& uri,
                            const UploadOptions& options);
};

// The largest file that is sent at all.
inline constexpr std::int64_t kLargestUpload = std::int64_t{10} * 1024 * 1024 * 1024 - 1;

}  // namespace cirrolink
