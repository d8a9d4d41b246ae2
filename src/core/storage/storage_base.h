#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/asset_metadata.h"
#include "core/storage/asset_uri.h"
#include "core/storage/auth_info.h"
#include "core/storage/storage_constants.h"
#include "core/storage/storage_result.h"
#include "core/storage/transfer.h"
#include "host/file.h"

namespace cirrolink {

struct StorageAccount;

class TPStorageListener {
 public:
  virtual ~TPStorageListener() = default;

  // The service no longer accepts this account's tokens.
  virtual void OnStorageEvent(const std::string& connector_key, const std::string& account_id) = 0;
};

// What a sign-in brought.
struct TokenGrant {
  std::string access_token;
  std::optional<std::string> refresh_token;
  std::optional<std::int64_t> expires_in;
  std::string scope;
};

// What the user entered for a new SharePoint account.
struct AccountRequest {
  std::string site_url;
  std::optional<std::string> display_name;
};

// A SharePoint library's list.
struct ListIdentity {
  std::string list_id;
  std::string site_id;
};

struct PublicationState {
  std::string checkedOutByUserId;  // Empty when nobody has the item checked out.
  std::string versionId;
};

// What a document's browser address stands for.
struct DocumentIdentity {
  std::string mime_type;
  std::string id;
  std::string drive_id;
};

// A connector: one cloud service behind an interface that is the same for all.
//
// An operation that answers a StorageResult never raises, and writes its reference arguments only
// when it answers success.
class TPStorageBase {
 public:
  explicit TPStorageBase(std::unique_ptr<const TPStorageConstants> constants);
  virtual ~TPStorageBase() = default;

  const TPStorageConstants& constants() const { return *constants_; }
  virtual bool IsEnabled() const { return true; }
  virtual bool IsCacheEnabled() const { return true; }

  // A listener must remove itself before it dies.
  void AddListener(TPStorageListener* listener);
  void RemoveListener(TPStorageListener* listener);
  void NotifyListeners(const std::string& connector_key, const std::string& account_id) const;

  // Accounts and tokens

  // Null when the host fails.
  AuthInfoPtr CreateAuthInfo(const TokenGrant& grant) const;
  // Asks the service who has just signed in.
  virtual StorageResult CreateAccount(const AuthInfoPtr& auth, const AccountRequest& request,
                                      std::unique_ptr<StorageAccount>& account) = 0;
  bool IsTokenExpiring(const TPStorageAuthInfo& auth) const;
  // Renews both in place. BadRequest when the cabinet holds no refresh token.
  virtual StorageResult RefreshAccessToken(std::string& access_token, host::CabinetView tokens) = 0;
  virtual StorageResult RevokeAccess(const AuthInfoPtr&) { return StorageResult::Success; }
  // Whether revoking the grant of `old` would also end that of `fresh`, a new sign-in of the same
  // user, which then takes the old one's place without a revocation.
  virtual bool SharesGrant(const TPStorageAuthInfo& /*old*/, const TPStorageAuthInfo& /*fresh*/) {
    return false;
  }
  // The only hosts that the account's token is sent to, in the form that IsAddressOn takes: by
  // default the connector's. May raise.
  virtual std::vector<std::string> GetServiceHosts(const AuthInfoPtr& /*auth*/) const {
    return constants().GetServiceHosts();
  }
  // The hosts of the service's web site, where its documents open in a browser, in the form that
  // IsAddressOn takes: by default that of the home address. May raise.
  virtual std::vector<std::string> GetWebSiteHosts(const AuthInfoPtr& auth) const;
  // Ends the user's session in the browser.
  virtual void SignOutWebSession() {}

  // Whether a request failed with `status` because the service has retired its API. `auth` may be
  // null.
  virtual bool IsEndpointGone(const AuthInfoPtr& auth, std::int32_t status) = 0;

  // Addresses and names. `auth` and `metadata` may be null.

  virtual std::optional<AssetURI> GetRootUri(const AuthInfoPtr& auth) = 0;
  virtual bool IsRootUri(const AuthInfoPtr& auth, const AssetURI& uri);
  AssetURI MakeAssetUri(std::string_view text) const { return AssetURI::ConstructFromText(text); }
  virtual bool IsFileNameValid(std::string_view name) const;
  virtual std::string_view GetExtraInvalidNameChars() const { return {}; }
  // Every character that a name must not contain.
  std::string GetInvalidNameChars() const;
  // What to show a user for an item, and for the service.
  virtual std::string GetWebUrl(const AssetMetadataPtr& metadata) const = 0;
  virtual std::string GetHomeUrl(const AuthInfoPtr& auth) const = 0;

  // Items

  // With `want_listing` the answer serves the folder's children, and may be a bare page of them
  // that describes no item. When the account then has a next-page link, `metadata` comes in as the
  // listing in progress, and that very object takes the next page in place of the one it held.
  virtual StorageResult GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                                    AssetMetadataPtr& metadata, bool want_listing) = 0;
  // A copy that may stand in for a fetch; null when the metadata will not do for that.
  virtual AssetMetadataPtr CloneMetadata(const AssetMetadata& metadata) const = 0;

  // Success means that `file` holds the whole content; a null `file` gets a new one. After a
  // failure its content is undefined. `metadata` is what the caller knows of the item, or null.
  virtual StorageResult Download(const AuthInfoPtr& auth, const AssetURI& uri, host::TempFile& file,
                                 const AssetMetadataPtr& metadata,
                                 const DownloadOptions& options) = 0;
  // Success means that the service holds the whole of `file`, as a new item when `uri` has no id.
  // `metadata` then describes the version just written, or is null when the service did not say.
  // PreconditionFailed means that the item has changed and nothing was written.
  virtual StorageResult Upload(const AuthInfoPtr& auth, const AssetURI& uri, host::FileView file,
                               AssetMetadataPtr& metadata, const UploadOptions& options) = 0;

  // SharePoint alone has these.

  virtual StorageResult CheckOut(const AuthInfoPtr& auth, const AssetURI& uri);
  virtual StorageResult CheckIn(const AuthInfoPtr& auth, const AssetURI& uri,
                                std::string_view comment, bool keep_checked_out);
  virtual StorageResult DiscardCheckOut(const AuthInfoPtr& auth, const AssetURI& uri);
  virtual StorageResult GetPublicationState(const AuthInfoPtr& auth, const AssetURI& uri,
                                            PublicationState& state);
  virtual StorageResult GetListId(const AuthInfoPtr& auth, const AssetURI& uri, ListIdentity& list);
  // These three work on the metadata that the account holds.
  virtual StorageResult GetColumnSchema(const AuthInfoPtr& auth, const ListIdentity& list);
  virtual StorageResult GetCustomMetadata(const AuthInfoPtr& auth, const AssetURI& uri);
  virtual StorageResult UploadCustomMetadata(const AuthInfoPtr& auth, const AssetURI& uri);

  virtual StorageResult GetMimeType(const AuthInfoPtr& auth, std::string_view document_url,
                                    DocumentIdentity& identity);
  virtual StorageResult CreateFolder(const AuthInfoPtr& auth, const AssetURI& parent,
                                     std::string_view name, AssetMetadataPtr& metadata);
  // A library that exists already is success.
  virtual StorageResult CreateLibrary(const AuthInfoPtr& auth, std::string_view site_url,
                                      std::string_view name, AssetMetadataPtr& metadata);
  virtual StorageResult DeleteItem(const AuthInfoPtr& auth, const AssetURI& uri);
  // An empty parent id in `target` keeps the folder, an empty name the name.
  virtual StorageResult MoveItem(const AuthInfoPtr& auth, const AssetURI& uri,
                                 const AssetURI& target);

  // OneDrive for Business alone has these.

  // True when the account is refused the shared file at `url`.
  virtual bool GetSharedFileMetadata(const AuthInfoPtr& auth, std::string_view url);
  virtual bool NeedsResourceToken(const AuthInfoPtr&) const { return true; }
  // Makes `auth` hold a token for `resource`. NotModified when it does already.
  virtual StorageResult GetTokenForResource(const AuthInfoPtr& auth, std::string_view resource);

 private:
  std::unique_ptr<const TPStorageConstants> constants_;
  std::set<TPStorageListener*> listeners_;
};

}  // namespace cirrolink
