/*
 * Carries out shared review requests by turning the request's URL into a ReviewSite, which bundles
 * the connector, the auth and the account id. Most steps then look an item up by its address
 * first, because the connector's calls for folders, uploads, moves and deletions take an AssetURI
 * built from ids. Outcomes go into the request's parameters once the service has agreed, so a
 * failed operation leaves none behind. The token request is the exception: it also reports whether
 * an account was resolved when it then fails.
 */
#include "filesystem/operations/shared_review.h"

#include <optional>
#include <span>

#include "core/accounts/account_manager.h"
#include "core/storage/registry.h"
#include "core/storage/settings.h"
#include "core/text/encoding.h"
#include "host/file.h"
#include "host/path.h"

namespace cirrolink {
namespace {

using enum StorageResult;

// The URL that a request names, and the account that serves it.
struct ReviewSite {
  // The item at `address`, by its ids.
  std::optional<AssetURI> LookUp(std::string_view address) const {
    // GetMimeType is called for the ids it fills in, not for the type. A missing item, a failed
    // request and an answer without an id all end as nullopt.
    DocumentIdentity item;
    if (connector.GetMimeType(auth, address, item) != Success || item.id.empty()) {
      return std::nullopt;
    }
    return AssetURI({.id = item.id, .drive_id = item.drive_id});
  }

  // The same for a folder to create something in, which takes a drive.
  std::optional<AssetURI> LookUpParent(std::string_view address) const {
    const auto folder = LookUp(address);
    return folder && !folder->GetDriveId().empty() ? folder : std::nullopt;
  }

  std::string url;
  // A reference to the registered connector, which has to outlive this object.
  TPStorageBase& connector;
  // Not null: ResolveAccountFromCabinet gives no site for an account without one.
  AuthInfoPtr auth;
  std::string account_id;
};

// Null for an empty URL, before the accounts are searched.
const StorageAccount* FindAccountOfSite(const ItemRequest& request) {
  const std::string url = request.String(kFilePathParameter);
  if (url.empty()) return nullptr;
  return GetAccountManager().FindAccountBySiteHost(request.String(kConnectorKeyParameter), url);
}

std::optional<ReviewSite> ResolveAccountFromCabinet(const ItemRequest& request) {
  const StorageAccount* account = FindAccountOfSite(request);
  TPStorageBase* connector = account ? FindStorage(account->connector_key) : nullptr;
  if (!connector || !account->auth) return std::nullopt;
  return ReviewSite{request.String(kFilePathParameter), *connector, account->auth,
                    GetAccountManager().AccountKeyForAuthInfo(account->auth)};
}

}  // namespace

bool EnsureSharedReviewFolder(const ItemRequest& request) {
  const std::string name = request.String("reviewFolderName");
  const auto site = ResolveAccountFromCabinet(request);
  if (!site || name.empty()) return false;

  const host::CabinetView out = request.parameters;
  // The slash is added only where it is missing: "/docs" and "/docs/" both lead to "/docs/Reviews"
  // for the name "Reviews".
  const auto folder = site->LookUp(site->url + (site->url.ends_with('/') ? "" : "/") + name);
  if (folder) {
    out.PutString("reviewFolderId", folder->GetId());
    out.PutString("reviewFolderDriveId", folder->GetDriveId());
  } else {
    // The look-up found nothing, so the folder is created in the one at the URL itself. That one
    // must exist and have a drive, or the operation fails.
    const auto parent = site->LookUpParent(site->url);
    AssetMetadataPtr created;
    if (!parent || site->connector.CreateFolder(site->auth, *parent, name, created) != Success) {
      return false;
    }
    // A new folder is reported by its parent's drive; "reviewFolderId" is written only for a
    // folder that was found.
    out.PutString("reviewFolderDriveId", parent->GetDriveId());
    out.PutBool("reviewFolderCreated", true);
  }
  out.PutString(kAccountIdOutput, site->account_id);
  // Tells whether the folder was there before this call, so it is false beside a true
  // "reviewFolderCreated".
  out.PutBool("reviewFolderExists", folder.has_value());
  return true;
}

bool CreateSharedReviewLibrary(const ItemRequest& request) {
  const std::string name = request.String("reviewLibraryName");
  const auto site = ResolveAccountFromCabinet(request);
  if (!site || name.empty()) return false;

  AssetMetadataPtr library;
  // Takes the site's URL as it is, with no look-up of ids first.
  if (site->connector.CreateLibrary(site->auth, site->url, name, library) != Success) return false;
  request.parameters.PutString(kAccountIdOutput, site->account_id);
  request.parameters.PutBool("reviewLibraryCreated", true);
  return true;
}

bool ResolveSharedReviewAccount(const ItemRequest& request) {
  const auto site = ResolveAccountFromCabinet(request);
  // The account id is the whole answer here, so an empty one is a failure; the other operations
  // pass it on unchecked.
  if (!site || site->account_id.empty()) return false;
  request.parameters.PutString(kAccountIdOutput, site->account_id);
  return true;
}

// Uses FindAccountOfSite directly instead of a ReviewSite, because it needs the account's site URL
// for a stricter check before a token leaves.
bool GetSharedReviewGraphToken(const ItemRequest& request) {
  const host::CabinetView out = request.parameters;
  if (!out.Has(kConnectorKeyParameter) || request.String(kFilePathParameter).empty()) return false;
  const StorageAccount* account = FindAccountOfSite(request);
  // The site's host alone would also let the token travel in the clear, or to another service: no
  // account serves such an address.
  const std::string site_host = account ? UrlHost(account->site_url) : "";
  const bool is_served =
      account && IsAddressOn(request.String(kFilePathParameter), std::span(&site_host, 1));
  // Written ahead of the failure returns, so the host can tell an address that no account serves
  // from an account that yields no token.
  out.PutBool("srAccountResolved", is_served);
  if (!is_served || !account->auth) return false;

  const TokenResult token = account->auth->GetAccessToken(/*allow_refresh=*/true);
  if (token.result != Success) return false;
  out.PutString("graphAccessToken", token.value);
  // Read after GetAccessToken, which may refresh the tokens, so that the expiry belongs to the
  // token handed out. An unknown expiry is left out and doesn't fail the request.
  const std::string expiry = account->auth->tokens().GetText(kExpiresAtKey).value_or("");
  if (!expiry.empty()) out.PutString("graphAccessTokenExpiresAtSec", expiry);
  return true;
}

bool CheckSharedReviewLocation(const ItemRequest& request) {
  const auto site = ResolveAccountFromCabinet(request);
  // LookUp rather than LookUpParent: an item without a drive id still counts, and then
  // "srLocationDriveId" is empty.
  const auto item = site ? site->LookUp(site->url) : std::nullopt;
  if (!item) return false;

  const host::CabinetView out = request.parameters;
  out.PutString(kAccountIdOutput, site->account_id);
  out.PutString("srLocationId", item->GetId());
  out.PutString("srLocationDriveId", item->GetDriveId());
  out.PutBool("srLocationExists", true);
  return true;
}

// The file need not exist yet, so the URL is split and only its folder is looked up. For a URL
// ending in "/docs/My%20File.pdf", the folder is the part up to "/docs" and the child's name is
// "My File.pdf".
bool PutSharedReviewFile(const ItemRequest& request) {
  const std::string source = request.String("sourceFilePath");
  const auto site = ResolveAccountFromCabinet(request);
  if (!site || source.empty()) return false;

  const std::string_view url = site->url;
  const std::size_t slash = url.rfind('/');
  // A URL that ends in a slash has no file name after it.
  if (slash == std::string_view::npos || url.ends_with('/')) return false;
  const auto folder = site->LookUpParent(url.substr(0, slash));
  if (!folder) return false;
  // The connector encodes the name in full.
  const auto target = folder->GetChild(PercentDecode(url.substr(slash + 1)), /*is_folder=*/false);
  const host::File file = host::OpenFile(host::PathFromText(source), velmora::kOpenRead);
  if (!target || !file) return false;

  AssetMetadataPtr uploaded;
  if (site->connector.Upload(site->auth, *target, file, uploaded, {.force = true}) != Success) {
    return false;
  }
  const host::CabinetView out = request.parameters;
  out.PutString(kAccountIdOutput, site->account_id);
  // The upload may succeed without telling what it wrote; the id is then left out and the
  // operation still succeeds.
  if (uploaded) out.PutString("reviewFileId", uploaded->GetUri().GetId());
  out.PutBool("reviewFileUploaded", true);
  return true;
}

bool DeleteSharedReviewItem(const ItemRequest& request) {
  const auto site = ResolveAccountFromCabinet(request);
  const auto item = site ? site->LookUp(site->url) : std::nullopt;
  if (!item || site->connector.DeleteItem(site->auth, *item) != Success) return false;
  request.parameters.PutBool("reviewItemDeleted", true);
  return true;
}

// At least one of the destination and the new name is required, which is checked before any
// account or service is asked.
bool MoveSharedReviewItem(const ItemRequest& request) {
  const std::string destination = request.String("destParentPath");
  const std::string name = request.String("newName");
  if (destination.empty() && name.empty()) return false;
  const auto site = ResolveAccountFromCabinet(request);
  const auto item = site ? site->LookUp(site->url) : std::nullopt;
  if (!item) return false;

  // Starts as a rename within the item's own drive: with only "newName", the target has a name and
  // a drive but no parent id. A destination adds the parent and replaces the drive, and an empty
  // name stays empty.
  AssetURI::Parts target = {.name = name, .drive_id = item->GetDriveId()};
  if (!destination.empty()) {
    const auto folder = site->LookUp(destination);
    if (!folder) return false;
    target.parent_id = folder->GetId();
    target.drive_id = folder->GetDriveId();
  }
  if (site->connector.MoveItem(site->auth, *item, AssetURI(target)) != Success) return false;
  request.parameters.PutBool("reviewItemMoved", true);
  return true;
}

}  // namespace cirrolink
