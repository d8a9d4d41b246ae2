/*
 * Turns a SharePoint address into the site, drive and folder that Graph requests name.
 * ResolveSharePointUrl starts from what the account holds and turns to FindLibraryDrive when the
 * drive is not known; that one pages through the site's drives and compares web addresses.
 * ResolveSitePathFromUrl chooses between the root site and a named one, with ProbeSiteUrl for the
 * case that the text of the address cannot settle. The splitting itself is done by the functions
 * of address_rules.h. No result is kept here between calls.
 */
#include "connectors/sharepoint/address_resolution.h"

#include <string>

#include "connectors/common/listing_guard.h"
#include "connectors/common/microsoft.h"
#include "connectors/sharepoint/address_rules.h"
#include "connectors/sharepoint/metadata_request.h"
#include "connectors/sharepoint/sharepoint_status.h"
#include "core/accounts/account_manager.h"
#include "core/storage/settings.h"
#include "core/text/encoding.h"
#include "core/text/strings.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

using enum StorageResult;

// Decoded, without its query, in lower case and without a "/" at its end.
std::string Comparable(std::string_view url) {
  std::string text = ToLowerAscii(PercentDecode(url.substr(0, url.find_first_of("?#"))));
  while (text.ends_with('/')) text.pop_back();
  return text;
}

StorageResult StatusOf(const WebResponsePtr<SharePointMetaData>& reply) {
  if (!reply) return MapSharePointStatus(http::kInternalServerError);
  return reply->status == http::kOk ? Success : MapSharePointStatus(reply->status);
}

}  // namespace

SiteUrlType UrlTypeOf(const AuthInfoPtr& auth, SiteUrlType fallback) {
  const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(auth);
  if (!account) return fallback;
  // An account without a site record gives kUnknown, not `fallback`. The address rules test for
  // kRootSite alone, so kUnknown is split like a named site.
  return account->site ? account->site->url_type : SiteUrlType::kUnknown;
}

std::string ResolveSitePathFromUrl(const AuthInfoPtr& auth, std::string_view url) {
  const std::string path = StripUrlScheme(url);
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) return {};
  const std::string segment = path.substr(0, slash);
  if (segment != "sites" && segment != "teams" && ProbeSiteUrl(auth, url, segment)) return {};
  return SplitUrlPath(url, SiteUrlType::kSite);
}

bool ProbeSiteUrl(const AuthInfoPtr& auth, std::string_view url, std::string_view segment) {
  const std::string host = UrlHost(url);
  // Tested before the first request, so nothing is sent for a host outside the SharePoint domain.
  // `segment` only has to be non-empty; the library looked up below is read from `url`.
  if (segment.empty() || !ToLowerAscii(host).ends_with(kSharePointDomain.Read())) return false;

  const auto site = GetSharePointMetaData(auth, SiteAddress(host, ""));
  if (StatusOf(site) != Success || site->payload.id.empty()) return false;
  std::string drive_id;
  return FindLibraryDrive(auth, site->payload.id, LibraryUrlOf(url, SiteUrlType::kRootSite),
                          drive_id) == Success &&
         !drive_id.empty();
}

StorageResult FindLibraryDrive(const AuthInfoPtr& auth, std::string_view site_id,
                               std::string_view library_url, std::string& drive_id) {
  if (library_url.empty()) return BadRequest;
  const std::string wanted = Comparable(library_url);

  ListingGuard pages;
  std::string link = GraphBaseUrl() + "sites/" + EncodeId(site_id) + "/drives";
  for (bool more = true; more;) {
    const auto page = GetSharePointMetaData(auth, link);
    // A failure on a later page ends the search with that page's status, so Forbidden from the end
    // of the loop means that the pages read held no match.
    if (const StorageResult result = StatusOf(page); result != Success) return result;
    for (const SharePointMetaData& library : page->payload.children) {
      if (!library.id.empty() && Comparable(library.webUrl) == wanted) {
        drive_id = library.id;
        return Success;
      }
    }
    const std::string& next_link = page->payload.nextLink;
    // The guard is asked only when there is a next link, and its refusal ends the loop as the last
    // page does. `link` must still be the current page's address at this point, so it is replaced
    // afterwards.
    more = !next_link.empty() &&
           pages.Admit(link, next_link, page->payload.children, &SharePointMetaData::id);
    link = next_link;
  }
  return Forbidden;
}

WebResponsePtr<SharePointMetaData> GetLibraryFolder(const AuthInfoPtr& auth,
                                                    std::string_view site_id,
                                                    std::string_view drive_id,
                                                    std::string_view folder_path) {
  return GetSharePointMetaData(auth, GraphBaseUrl() + "sites/" + EncodeId(site_id) + "/drives/" +
                                         EncodeId(drive_id) + "/root:/" +
                                         EncodeFolderPath(folder_path));
}

StorageResult ResolveSharePointUrl(const AuthInfoPtr& auth, ResolvedAddress& resolved) {
  const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(auth);
  if (!account) return Failure;
  resolved.site_id = account->site_id;
  if (account->site) {
    resolved.drive_id = account->site->drive_id;
    resolved.folder_path = account->site->relative_path;
  }

  const std::string& url = account->site_url;
  const SiteUrlType type = UrlTypeOf(auth);
  // Sent even when the account knows its ids, because GetMetadata describes the account's root by
  // this reply.
  resolved.site = GetSharePointMetaData(auth, SiteAddress(UrlHost(url), SplitUrlPath(url, type)));
  if (const StorageResult result = StatusOf(resolved.site); result != Success) return result;
  if (resolved.site_id.empty()) resolved.site_id = resolved.site->payload.id;

  const std::string library_url = LibraryUrlOf(url, type);
  // An empty drive id is normal for an account that covers a whole site, so a look-up is needed
  // only if the address names a library. The folder is then read from the same address, so that
  // drive and folder belong together. On failure `resolved` keeps what was filled in before.
  if (!library_url.empty() && resolved.drive_id.empty()) {
    const StorageResult found =
        FindLibraryDrive(auth, resolved.site_id, library_url, resolved.drive_id);
    if (found != Success) return found;
    resolved.folder_path = ParseViewUrlFolder(url, type);
  }
  return Success;
}

}  // namespace cirrolink
