// Account creation, and the folder where browsing an account starts.

#include <utility>

#include "connectors/common/microsoft.h"
#include "connectors/common/user_info.h"
#include "connectors/sharepoint/address_resolution.h"
#include "connectors/sharepoint/address_rules.h"
#include "connectors/sharepoint/metadata_request.h"
#include "connectors/sharepoint/sharepoint_replies.h"
#include "connectors/sharepoint/sharepoint_status.h"
#include "connectors/sharepoint/sharepoint_storage.h"
#include "core/accounts/account_manager.h"
#include "core/automation/test_report.h"
#include "core/storage/settings.h"
#include "host/application.h"
#include "host/protected.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

using enum StorageResult;

class UserInfoRequestSP final : public AuthenticatedWebRequest {
 public:
  explicit UserInfoRequestSP(AuthInfoPtr auth) : AuthenticatedWebRequest(std::move(auth)) {
    url_ = GraphBaseUrl() + "me";
  }
};

}  // namespace

// JsonText yields an empty string for a field that is missing, which the tests below and in
// CreateAccount rely on, so a sparse reply gives empty members.
WebResponsePtr<SPUserInfo> ParseSharePointUserInfoResponse(const HttpReply& reply) {
  return ParseJsonResponse<SPUserInfo>(reply, [](const JSONValue& json) {
    SPUserInfo user = {JsonText(json, "[id]"), JsonText(json, "[displayName]"),
                       GraphUserAddress(json)};
    // The name is taken over only when the reply also gives the enterprise a type; otherwise
    // `enterpriseName` stays empty and the account gets no organization.
    if (!JsonText(json, "[enterprise][type]").empty()) {
      user.enterpriseName = JsonText(json, "[enterprise][name]");
    }
    return user;
  });
}

namespace {

WebResponsePtr<SPUserInfo> RunUserInfoRequestSP(const AuthInfoPtr& auth) {
  return SendRequest(std::make_shared<UserInfoRequestSP>(auth), ParseSharePointUserInfoResponse);
}

// The library and the folder that the address names, and that the folder can be reached.
StorageResult ListLibraryPath(const AuthInfoPtr& auth, const std::string& site_id,
                              const std::string& address, SiteUrlType type,
                              SharePointSiteRecord& site) {
  const std::string library_url = LibraryUrlOf(address, type);
  if (library_url.empty()) return Success;  // The account covers the whole site.
  if (const auto result = FindLibraryDrive(auth, site_id, library_url, site.drive_id);
      result != Success) {
    return result;
  }

  site.relative_path = ParseViewUrlFolder(address, type);
  if (site.relative_path.empty()) return Success;
  const auto folder = GetLibraryFolder(auth, site_id, site.drive_id, site.relative_path);
  // Only a missing reply, a 403 and a 404 refuse the address. Another status, such as 503, lets
  // the account be created with the folder path as it was read.
  const bool unreachable =
      !folder || folder->status == http::kForbidden || folder->status == http::kNotFound;
  return unreachable ? Forbidden : Success;
}

// Does nothing outside automation mode. Status 400 alone is reported as "failure".
void ReportNewAccessToken(http::Status status) {
  if (!host::IsAutomationModeOn()) return;
  ReportToHarness("ReportNewAccessTokenSharePointConnector", "state",
                  status == http::kBadRequest ? "failure" : "success");
}

}  // namespace

// Works in three steps, each of which can end the call: the user's profile, the site of the
// requested address, then the library and folder inside it. The account object is built only after
// all three have succeeded.
StorageResult SharePointStorageImpl::CreateAccount(const AuthInfoPtr& auth,
                                                   const AccountRequest& request,
                                                   std::unique_ptr<StorageAccount>& account) {
  // Cleared outside the protected block, so that whatever ends the call early, the caller finds no
  // account left from before.
  account.reset();
  return host::Protected(Failure, [&] {
    const auto user = RunUserInfoRequestSP(auth);
    if (!user) return Failure;
    // Reported before the status is mapped, because a refusal returns just below and would
    // otherwise go unreported.
    ReportNewAccessToken(user->status);
    if (const StorageResult result = MapSharePointStatus(user->status); result != Success) {
      return result;
    }
    const SPUserInfo& profile = user->payload;
    // One of the two is enough: the tooltip shows the mail address and falls back to the display
    // name.
    if (profile.mail.empty() && profile.displayName.empty()) return BadRequest;

    const std::string& address = request.site_url;
    const std::string site_path = ResolveSitePathFromUrl(auth, address);
    const SiteUrlType type = site_path.empty() ? SiteUrlType::kRootSite : SiteUrlType::kSite;
    const auto site = GetSharePointMetaData(auth, SiteAddress(UrlHost(address), site_path));
    if (!site) return MapSharePointStatus(http::kInternalServerError);
    if (site->status != http::kOk) return MapSharePointStatus(site->status);
    const std::string& site_id = site->payload.id;
    if (site_id.empty()) return Failure;

    SharePointSiteRecord record = {.url_type = type};
    // `record` receives the drive and folder here, so this has to come before it is moved into the
    // account.
    if (const auto result = ListLibraryPath(auth, site_id, address, type, record);
        result != Success) {
      return result;
    }

    AccountProfile new_profile = {
        .user_id = profile.id,
        .user_name = profile.displayName,
        .tooltip = profile.mail.empty() ? profile.displayName : profile.mail,
        .organization = profile.enterpriseName,
        .label = request.display_name,
    };
    // User "u1" with the display name "Work" gets the id "u1/Work", while the label holds "Work"
    // alone. Without a display name the id stays "u1".
    if (request.display_name) new_profile.user_id += "/" + *request.display_name;
    auto created = StorageAccount::Create(auth, std::move(new_profile));
    created->site_url = FilterIdentifier(address);
    created->site_id = site_id;
    created->site = std::move(record);
    // Handed over last, when its site fields are filled, so a caller never sees a half-built
    // account.
    account = std::move(created);
    return Success;
  });
}

// Leads from the stored address to the id of a folder or a library. Whatever cannot be resolved
// ends in the "root" URI, which GetMetadata resolves by itself, so a failed look-up here is not
// reported as an error.
std::optional<AssetURI> SharePointStorageImpl::GetRootUri(const AuthInfoPtr& auth) {
  const auto root = [] { return AssetURI({.id = "root", .is_folder = true}); };
  return host::Protected(root(), [&] {
    const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(auth);
    if (!account || account->site_url.empty() || account->site_id.empty()) return root();

    const SiteUrlType type = UrlTypeOf(auth);
    const std::string library_url = LibraryUrlOf(account->site_url, type);
    std::string drive_id;
    if (library_url.empty() ||
        FindLibraryDrive(auth, account->site_id, library_url, drive_id) != Success) {
      return root();
    }

    const std::string folder_path = ParseViewUrlFolder(account->site_url, type);
    // The address names the library itself, and a library's root goes by its drive id.
    if (folder_path.empty()) return AssetURI({.id = drive_id, .is_folder = true});
    const auto folder = GetLibraryFolder(auth, account->site_id, drive_id, folder_path);
    // The reply must also carry an id: an empty one would make a URI that GetMetadata rejects.
    if (!folder || folder->status != http::kOk || folder->payload.id.empty()) return root();
    return AssetURI({.id = folder->payload.id, .is_folder = true});
  });
}

}  // namespace cirrolink
