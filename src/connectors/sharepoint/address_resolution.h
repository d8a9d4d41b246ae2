// The Graph look-ups that turn an account's address into a site, a library's drive and a folder.

#pragma once

#include <string>
#include <string_view>

#include "connectors/sharepoint/item_record.h"
#include "core/accounts/account.h"
#include "core/storage/storage_base.h"

namespace cirrolink {

// How to read an address of the account that `auth` belongs to: as its root site's when the account
// says so, and by `fallback` when there is no such account.
SiteUrlType UrlTypeOf(const AuthInfoPtr& auth, SiteUrlType fallback = SiteUrlType::kUnknown);

// The site path of an address. An address outside "sites/" and "teams/" belongs to the root site
// when its first segment is one of the root site's libraries.
std::string ResolveSitePathFromUrl(const AuthInfoPtr& auth, std::string_view url);

// Whether `segment` is a library of the root site of the address's host.
bool ProbeSiteUrl(const AuthInfoPtr& auth, std::string_view url, std::string_view segment);

// The drive of the site's library at `library_url`, an address compared decoded and in any letter
// case. BadRequest for an empty address, Forbidden when no library has it; `drive_id` is set only
// on success.
StorageResult FindLibraryDrive(const AuthInfoPtr& auth, std::string_view site_id,
                               std::string_view library_url, std::string& drive_id);

// Where an account's address leads.
struct ResolvedAddress {
  std::string site_id;
  std::string drive_id;                     // Empty when the account covers the whole site.
  std::string folder_path;                  // Inside the library; empty for its root.
  WebResponsePtr<SharePointMetaData> site;  // Graph's reply about the site.
};

// From what the account keeps, and the site's reply; the library is looked up when the account
// does not know its drive.
StorageResult ResolveSharePointUrl(const AuthInfoPtr& auth, ResolvedAddress& resolved);

// A GET of the folder at `folder_path` inside the library, by its path: the folder's item, with its
// id, or the service's refusal.
WebResponsePtr<SharePointMetaData> GetLibraryFolder(const AuthInfoPtr& auth,
                                                    std::string_view site_id,
                                                    std::string_view drive_id,
                                                    std::string_view folder_path);

}  // namespace cirrolink
