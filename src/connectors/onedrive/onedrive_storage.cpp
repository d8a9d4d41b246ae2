/*
 * Implements the OneDrive connector's account work and browsing: creating an account from the
 * user's profile, refreshing tokens, reading metadata and giving web addresses. Operations on
 * items first ask GetApiBaseUri for the drive's base, then send a request, then pass a status they
 * do not handle themselves to MapOneDriveStatus. That method may send one more request to find out
 * whether the API itself has been withdrawn. GetApiBaseUri is virtual, so a derived connector can
 * reuse the same operations on another base.
 */
#include "connectors/onedrive/onedrive_storage.h"

#include <utility>

#include "connectors/common/sign_in_settings.h"
#include "connectors/common/status_map.h"
#include "connectors/onedrive/onedrive_metadata.h"
#include "connectors/onedrive/onedrive_requests.h"
#include "connectors/onedrive/onedrive_settings.h"
#include "core/accounts/account.h"
#include "core/accounts/account_manager.h"
#include "core/automation/test_report.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

// Consulted by MapOneDriveStatus after its checks for a withdrawn endpoint, so those take
// precedence over these entries.
constexpr StatusRule kOneDriveRules[] = {
    {http::kHostStatus1800, StorageResult::HostStatus1800},
    {http::kGone, StorageResult::NotFound},
    {http::kPreconditionFailed, StorageResult::PreconditionFailed},
    {http::kContentTooLarge, StorageResult::TooLarge},
    {http::kInsufficientStorage, StorageResult::InsufficientStorage},
};

// What the answer to the probe of an API says about it. A probe that did not reach the service, or
// that was turned away for reasons of its own, says nothing: a user who is offline or throttled
// must not be told to update the application.
bool MeansApiIsGone(http::Status probe_status) {
  if (probe_status == http::kEndpointGone) return true;
  // Both bounds are exclusive: 403 and 404 count as gone, while 200, 400, 401, 429 and 500 do not.
  return probe_status > http::kBadRequest && probe_status < http::kInternalServerError &&
         probe_status != http::kUnauthorized && probe_status != http::kTooManyRequests;
}

}  // namespace

OneDriveStorageImpl::OneDriveStorageImpl()
    : OneDriveStorageImpl(std::make_unique<OneDriveStorageConstants>()) {}

OneDriveStorageImpl::OneDriveStorageImpl(std::unique_ptr<const OneDriveStorageConstants> constants)
    : FixedRootStorage(std::move(constants), kOneDriveRootId) {}

bool OneDriveStorageImpl::IsEnabled() const {
  return host::Protected(
      false, [] { return IsSwitchedOn("OneDriveConnectorEnabled", "ToggleOneDriveConnector"); });
}

void OneDriveStorageImpl::SignOutWebSession() {
  // The cast holds because both constructors accept or create nothing but OneDriveStorageConstants
  // and its subclasses.
  const auto& microsoft = static_cast<const OneDriveStorageConstants&>(constants());
  host::Attempt([&] { OpenLogoutPage(microsoft, microsoft.GetLogoutUrl()); });
}

StorageResult OneDriveStorageImpl::CreateAccount(const AuthInfoPtr& auth, const AccountRequest&,
                                                 std::unique_ptr<StorageAccount>& account) {
  return host::Protected(StorageResult::Failure, [&] {
    // Cleared first, so that no early return leaves the caller with an account from before.
    account.reset();
    const auto reply = RunUserInfoRequestODP(auth);
    if (!reply) return StorageResult::Failure;
    ReportToHarness("ReportNewAccessTokenOneDriveConnector", "state",
                    reply->status == http::kBadRequest ? "failure" : "success");
    if (const auto result = MapOneDriveStatus(auth, reply->status);
        result != StorageResult::Success) {
      return result;
    }

    const UserInfo& user = reply->payload;
    // The e-mail address is what the user knows the account by.
    if (user.login.empty()) return StorageResult::BadRequest;
    // The id is what identifies the account, so a profile without one cannot become an account
    // even when its address is known.
    if (user.id.empty()) return StorageResult::Failure;
    account = StorageAccount::Create(auth, {.user_id = user.id,
                                            .user_name = user.name,
                                            .tooltip = user.login,
                                            .organization = user.enterprise.name});
    return StorageResult::Success;
  });
}

StorageResult OneDriveStorageImpl::RefreshAccessToken(std::string& access_token,
                                                      host::CabinetView tokens) {
  return host::Protected(StorageResult::Failure, [&] {
    std::string refresh_token = StoredRefreshToken(tokens);
    if (refresh_token.empty()) return StorageResult::BadRequest;

    const auto reply = SendRefreshAccessTokenRequestODP(
        std::make_shared<RefreshAccessTokenRequestODP>(constants(), std::move(refresh_token)));
    // The null auth keeps a failed refresh from probing the API: the access token is just what is
    // being replaced, so there is none to probe with.
    return ApplyTokenReply(reply, access_token, tokens, [this](http::Status status) {
      return MapOneDriveStatus(nullptr, status);
    });
  });
}

// A 410 is proof enough and costs no request. Other statuses are settled by fetching the
// "$metadata" document of the API generation in use, which exists as long as the API does. The
// probe's own status goes to MeansApiIsGone and not to MapOneDriveStatus, which would start
// another probe. No reply counts as not gone.
bool OneDriveStorageImpl::IsEndpointGone(const AuthInfoPtr& auth, std::int32_t status) {
  if (status == http::kGone) return true;
  if (!auth) return false;
  return host::Protected(false, [&] {
    // GraphBaseUrl ends with a slash and LegacyApiBaseUrl does not, hence the different suffixes.
    const std::string url = onedrive::UsesGraph() ? GraphBaseUrl() + "$metadata"
                                                  : onedrive::LegacyApiBaseUrl() + "/$metadata";
    const auto probe = RunOneDriveCheckAPIDeprecationRequest(auth, url);
    return probe && MeansApiIsGone(probe->status);
  });
}

StorageResult OneDriveStorageImpl::WithoutApiBase(const AuthInfoPtr& auth) {
  // A null auth is a Failure, since it does not show an account that lost its tokens.
  return auth && auth->IsEmpty() ? StorageResult::Unauthorized : StorageResult::Failure;
}

// With an auth, an error of 400 or above can cost a second round trip, even a plain 404 for a
// deleted item. Callers that know what a status means for their operation should handle it before
// coming here.
StorageResult OneDriveStorageImpl::MapOneDriveStatus(const AuthInfoPtr& auth, std::int32_t status) {
  if (status == http::kEndpointGone) return StorageResult::EndpointGone;
  if (status >= http::kBadRequest && IsEndpointGone(auth, status)) {
    return StorageResult::EndpointGone;
  }
  return MapStatus(kOneDriveRules, status);
}

std::string OneDriveStorageImpl::GetWebUrl(const AssetMetadataPtr& metadata) const {
  return host::Protected(std::string(), [&] {
    std::string url = onedrive::WebSiteUrl();
    // Null metadata or another connector's item fails the cast and gets the site's front page.
    if (dynamic_cast<const OneDrivePersonalAssetMetadata*>(metadata.get())) {
      url += metadata->GetPath();
    }
    return url;
  });
}

std::string OneDriveStorageImpl::GetHomeUrl(const AuthInfoPtr&) const {
  return host::Protected(std::string(), onedrive::WebSiteUrl);
}

std::string OneDriveStorageImpl::GetApiBaseUri(const AuthInfoPtr&) const {
  return onedrive::UsesGraph() ? GraphBaseUrl() + "me" : onedrive::LegacyApiBaseUrl();
}

// `metadata` goes both ways. If it holds a OneDrive listing to be continued, that object turns its
// own page; otherwise a new item is fetched and replaces it. When the fetch fails, the caller's
// metadata stays as it was.
StorageResult OneDriveStorageImpl::GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                                               AssetMetadataPtr& metadata, bool want_listing) {
  return host::Protected(StorageResult::Failure, [&] {
    if (DriveItemMetadata* listing = ListingToContinue(metadata, want_listing);
        listing && dynamic_cast<OneDrivePersonalAssetMetadata*>(listing)) {
      return listing->TurnPage(auth);
    }
    // Checked here because ItemUrl raises for an empty id.
    if (uri.GetId().empty()) return StorageResult::Failure;
    const std::string base = GetApiBaseUri(auth);
    if (base.empty()) return WithoutApiBase(auth);

    // The sort order matters for the first page of a listing alone; later pages are fetched by
    // link.
    const AccountListingState state = GetAccountManager().GetListingState(auth);
    const auto reply = SendOneDriveMetaDataRequest(std::make_shared<OneDriveMetaDataRequest>(
        auth, base, uri.GetId(), uri.IsFolder(), want_listing,
        ListingOrder{state.sort_field, state.sort_direction}));
    if (!reply) return StorageResult::Failure;
    if (reply->status != http::kOk) return MapOneDriveStatus(auth, reply->status);

    metadata = std::make_shared<OneDrivePersonalAssetMetadata>(std::move(reply->payload));
    return StorageResult::Success;
  });
}

AssetMetadataPtr OneDriveStorageImpl::CloneMetadata(const AssetMetadata& metadata) const {
  // An item of another type yields null, not a copy cut down to the shared part.
  const auto* own = dynamic_cast<const OneDrivePersonalAssetMetadata*>(&metadata);
  return own ? own->Clone() : nullptr;
}

}  // namespace cirrolink
