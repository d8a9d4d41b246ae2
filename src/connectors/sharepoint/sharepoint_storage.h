// The SharePoint connector: document libraries of SharePoint sites, through Microsoft Graph.
//
// An account is bound to the address that the user entered: a site, a library, a folder or a view
// of a library. It keeps the site's id and, when the address names one, the library's drive id and
// the folder inside it.

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "connectors/sharepoint/content_tag_moves.h"
#include "core/storage/storage_base.h"

namespace cirrolink {

class SharePointStorageImpl final : public TPStorageBase {
 public:
  SharePointStorageImpl();

  bool IsEnabled() const override;
  void SignOutWebSession() override;
  // Graph's base, ending in "/".
  std::string GetApiBaseUri() const;

  StorageResult CreateAccount(const AuthInfoPtr& auth, const AccountRequest& request,
                              std::unique_ptr<StorageAccount>& account) override;
  StorageResult RefreshAccessToken(std::string& access_token, host::CabinetView tokens) override;
  bool IsEndpointGone(const AuthInfoPtr&, std::int32_t) override { return false; }

  // Never fails: what cannot be resolved is the folder "root".
  std::optional<AssetURI> GetRootUri(const AuthInfoPtr& auth) override;
  bool IsRootUri(const AuthInfoPtr&, const AssetURI&) override { return false; }
  std::string GetWebUrl(const AssetMetadataPtr& metadata) const override;
  std::string GetHomeUrl(const AuthInfoPtr& auth) const override;
  // Both hosts of the tenant of the account's site, or the site's own host when it is no tenant's.
  std::vector<std::string> GetWebSiteHosts(const AuthInfoPtr& auth) const override;

  StorageResult GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                            AssetMetadataPtr& metadata, bool want_listing) override;
  AssetMetadataPtr CloneMetadata(const AssetMetadata&) const override { return nullptr; }
  StorageResult GetPublicationState(const AuthInfoPtr& auth, const AssetURI& uri,
                                    PublicationState& state) override;

  StorageResult Download(const AuthInfoPtr& auth, const AssetURI& uri, host::TempFile& file,
                         const AssetMetadataPtr& metadata, const DownloadOptions& options) override;
  StorageResult Upload(const AuthInfoPtr& auth, const AssetURI& uri, host::FileView file,
                       AssetMetadataPtr& metadata, const UploadOptions& options) override;
  StorageResult GetMimeType(const AuthInfoPtr& auth, std::string_view document_url,
                            DocumentIdentity& identity) override;

  // Only a reply 204 is success. A failed check-out or discard has told the user.
  StorageResult CheckOut(const AuthInfoPtr& auth, const AssetURI& uri) override;
  StorageResult CheckIn(const AuthInfoPtr& auth, const AssetURI& uri, std::string_view comment,
                        bool keep_checked_out) override;
  StorageResult DiscardCheckOut(const AuthInfoPtr& auth, const AssetURI& uri) override;

  // The columns and the values go into the SharePoint metadata that the account holds, and
  // UploadCustomMetadata writes the edited columns of that metadata.
  StorageResult GetListId(const AuthInfoPtr& auth, const AssetURI& uri,
                          ListIdentity& list) override;
  StorageResult GetColumnSchema(const AuthInfoPtr& auth, const ListIdentity& list) override;
  StorageResult GetCustomMetadata(const AuthInfoPtr& auth, const AssetURI& uri) override;
  StorageResult UploadCustomMetadata(const AuthInfoPtr& auth, const AssetURI& uri) override;

  StorageResult CreateFolder(const AuthInfoPtr& auth, const AssetURI& parent, std::string_view name,
                             AssetMetadataPtr& metadata) override;
  // Success without metadata when the site has such a library already.
  StorageResult CreateLibrary(const AuthInfoPtr& auth, std::string_view site_url,
                              std::string_view name, AssetMetadataPtr& metadata) override;
  StorageResult DeleteItem(const AuthInfoPtr& auth, const AssetURI& uri) override;
  StorageResult MoveItem(const AuthInfoPtr& auth, const AssetURI& uri,
                         const AssetURI& target) override;

 private:
  // Of check-outs, check-ins and field updates; an upload follows them.
  ContentTagMoves content_tags_;
};

}  // namespace cirrolink
