/*
 * Holds what connectors share: telling listeners of an account event, packing a sign-in's tokens,
 * and checking file names and token expiry. The checks call virtual methods for what differs
 * between services, such as the root address or extra forbidden characters. Operations that a
 * service may lack have default answers here, which leave their reference arguments untouched.
 */
#include "core/storage/storage_base.h"

#include <utility>

#include "core/storage/settings.h"
#include "core/text/strings.h"
#include "host/protected.h"
#include "platform/platform.h"

namespace cirrolink {

TPStorageBase::TPStorageBase(std::unique_ptr<const TPStorageConstants> constants)
    : constants_(host::Made(std::move(constants))) {}

void TPStorageBase::AddListener(TPStorageListener* listener) {
  // The set keeps a listener once however often it is added, so it gets one call per event.
  if (listener) listeners_.insert(listener);
}

void TPStorageBase::RemoveListener(TPStorageListener* listener) { listeners_.erase(listener); }

void TPStorageBase::NotifyListeners(const std::string& connector_key,
                                    const std::string& account_id) const {
  if (connector_key.empty() || account_id.empty()) return;
  // A listener must not remove itself from within OnStorageEvent: erasing the current element
  // would invalidate the iterator of this loop.
  for (TPStorageListener* listener : listeners_) {
    listener->OnStorageEvent(connector_key, account_id);
  }
}

AuthInfoPtr TPStorageBase::CreateAuthInfo(const TokenGrant& grant) const {
  // A host failure inside the lambda becomes the null result instead of leaving this method.
  return host::Protected(nullptr, [&] {
    host::Cabinet tokens = host::MakeCabinet();
    if (grant.refresh_token) tokens.PutText(kRefreshTokenKey, *grant.refresh_token);
    if (grant.expires_in) PutTokenExpiry(tokens, *grant.expires_in);
    tokens.PutBool(kBrowserWorkflowKey, true);
    return std::make_shared<TPStorageAuthInfo>(constants_->GetConnectorKey(), grant.access_token,
                                               std::move(tokens), grant.scope);
  });
}

bool TPStorageBase::IsTokenExpiring(const TPStorageAuthInfo& auth) const {
  constexpr std::int64_t kMarginSeconds = 900;
  const auto expires_at = auth.tokens().GetText(kExpiresAtKey);
  // A token counts as expiring 15 minutes early: at time 10000, one that ends at 10899 is due and
  // one that ends at 10900 is not. Without a stored expiry the answer is false.
  return expires_at && ParseLeadingInteger(*expires_at) < platform::Now() + kMarginSeconds;
}

bool TPStorageBase::IsRootUri(const AuthInfoPtr& auth, const AssetURI& uri) {
  // A connector without a root gives an empty optional, which equals no address, so the answer is
  // then false.
  return GetRootUri(auth) == uri;
}

bool TPStorageBase::IsFileNameValid(std::string_view name) const {
  constexpr std::size_t kMaxLength = 260;
  // The length is counted in code points, so 260 accented letters still pass. find_first_of
  // compares single bytes, so an extra forbidden character has to be one byte long.
  return !name.empty() && CountCodePoints(name) <= kMaxLength &&
         name.find_first_of(GetInvalidNameChars()) == std::string_view::npos;
}

std::vector<std::string> TPStorageBase::GetWebSiteHosts(const AuthInfoPtr& auth) const {
  std::string host = UrlHost(GetHomeUrl(auth));
  // An empty list makes IsAddressOn refuse every address.
  if (host.empty()) return {};
  return {std::move(host)};
}

std::string TPStorageBase::GetInvalidNameChars() const {
  // The parentheses delimit the raw string and are not themselves forbidden.
  return std::string(R"(\/:*?"<>|)").append(GetExtraInvalidNameChars());
}

StorageResult TPStorageBase::CheckOut(const AuthInfoPtr&, const AssetURI&) {
  return StorageResult::NotFound;
}

StorageResult TPStorageBase::CheckIn(const AuthInfoPtr&, const AssetURI&, std::string_view, bool) {
  return StorageResult::NotFound;
}

StorageResult TPStorageBase::DiscardCheckOut(const AuthInfoPtr&, const AssetURI&) {
  return StorageResult::NotFound;
}

StorageResult TPStorageBase::GetPublicationState(const AuthInfoPtr&, const AssetURI&,
                                                 PublicationState&) {
  return StorageResult::NotFound;
}

StorageResult TPStorageBase::GetListId(const AuthInfoPtr&, const AssetURI&, ListIdentity&) {
  return StorageResult::NotFound;
}

StorageResult TPStorageBase::GetColumnSchema(const AuthInfoPtr&, const ListIdentity&) {
  return StorageResult::NotFound;
}

StorageResult TPStorageBase::GetCustomMetadata(const AuthInfoPtr&, const AssetURI&) {
  return StorageResult::NotFound;
}

StorageResult TPStorageBase::UploadCustomMetadata(const AuthInfoPtr&, const AssetURI&) {
  return StorageResult::NotFound;
}

// From here to MoveItem the default is Failure, whereas the operations above answer NotFound.
StorageResult TPStorageBase::GetMimeType(const AuthInfoPtr&, std::string_view, DocumentIdentity&) {
  return StorageResult::Failure;
}

StorageResult TPStorageBase::CreateFolder(const AuthInfoPtr&, const AssetURI&, std::string_view,
                                          AssetMetadataPtr&) {
  return StorageResult::Failure;
}

StorageResult TPStorageBase::CreateLibrary(const AuthInfoPtr&, std::string_view, std::string_view,
                                           AssetMetadataPtr&) {
  return StorageResult::Failure;
}

StorageResult TPStorageBase::DeleteItem(const AuthInfoPtr&, const AssetURI&) {
  return StorageResult::Failure;
}

StorageResult TPStorageBase::MoveItem(const AuthInfoPtr&, const AssetURI&, const AssetURI&) {
  return StorageResult::Failure;
}

// False means that the account was not refused, so a connector without such files reports no
// obstacle.
bool TPStorageBase::GetSharedFileMetadata(const AuthInfoPtr&, std::string_view) { return false; }

// Leaves `auth` as it is and still answers Success, so a connector whose tokens are bound to one
// resource has to override it.
StorageResult TPStorageBase::GetTokenForResource(const AuthInfoPtr&, std::string_view) {
  return StorageResult::Success;
}

}  // namespace cirrolink
