#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/storage/storage_base.h"

namespace cirrolink {

// Google Drive, behind the interface that all connectors share.
//
// Drive has no conditional write: between the version check before an upload and the upload
// itself, a change by someone else goes unseen.
class GDriveStorageImpl : public TPStorageBase {
 public:
  GDriveStorageImpl();

  bool IsEnabled() const override;

  StorageResult CreateAccount(const AuthInfoPtr& auth, const AccountRequest& request,
                              std::unique_ptr<StorageAccount>& account) override;
  StorageResult RefreshAccessToken(std::string& access_token, host::CabinetView tokens) override;
  // A spent grant is Unauthorized, as it is gone already.
  StorageResult RevokeAccess(const AuthInfoPtr& auth) override;
  // Google ends every sign-in of the user with the client at once: two sign-ins share a grant
  // unless their tokens are known to come from different clients.
  bool SharesGrant(const TPStorageAuthInfo& old, const TPStorageAuthInfo& fresh) override;

  bool IsEndpointGone(const AuthInfoPtr& auth, std::int32_t status) override;

  // "My Drive". Nothing without an account; the folder "0" when its id cannot be had.
  std::optional<AssetURI> GetRootUri(const AuthInfoPtr& auth) override;
  std::string GetWebUrl(const AssetMetadataPtr& metadata) const override;
  std::string GetHomeUrl(const AuthInfoPtr& auth) const override;

  // A trashed item is NotFound.
  StorageResult GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                            AssetMetadataPtr& metadata, bool want_listing) override;
  AssetMetadataPtr CloneMetadata(const AssetMetadata& metadata) const override;
  StorageResult Download(const AuthInfoPtr& auth, const AssetURI& uri, host::TempFile& file,
                         const AssetMetadataPtr& metadata, const DownloadOptions& options) override;
  // Below 3,000,000 bytes in one request, above it in chunks. The version check is made only with
  // `options.check_version`. With `options.create_new` the folder is listed first, as Drive itself
  // would make a second file of a name in use.
  StorageResult Upload(const AuthInfoPtr& auth, const AssetURI& uri, host::FileView file,
                       AssetMetadataPtr& metadata, const UploadOptions& options) override;

  // The id of the account's "My Drive".
  virtual StorageResult GetRootFolderId(const AuthInfoPtr& auth, std::string& root_id);

 private:
  StorageResult UploadMultipart(const AuthInfoPtr& auth, const AssetURI& uri, host::FileView file,
                                AssetMetadataPtr& metadata, const UploadOptions& options);
  StorageResult UploadResumable(const AuthInfoPtr& auth, const AssetURI& uri, host::FileView file,
                                AssetMetadataPtr& metadata, const UploadOptions& options);

  // By the user id of the account.
  std::map<std::string, std::string> root_folder_ids_;
};

}  // namespace cirrolink
