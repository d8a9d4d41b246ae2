// What the host's account screens and its file browser ask about one account. Each may raise.

#pragma once

#include <string>

#include "filesystem/storage_path.h"
#include "velmora/connector.h"

namespace cirrolink {

// Revokes the account's grant, and forgets the account and its cache. False when the service would
// not revoke it: the account then stays, and the user has been told why.
bool UnlinkAccount(const std::string& connector_key, const std::string& account_id);

// The path is null unless the result is success.
struct RootPath {
  velmora::RootPathResult result = velmora::RootPathResult::kFailure;
  TPStoragePathname path;
};
RootPath GetAccountRootPath(const std::string& connector_key, const std::string& account_id);

// `reference` is an item's id or, for SharePoint, a document's URL. Null when the service does not
// know the item.
TPStoragePathname MakePathForItem(const std::string& connector_key, const std::string& account_id,
                                  const std::string& reference);

}  // namespace cirrolink
