/*
 * Converts between shared path objects, the host's handles and the text form of a path.
 * JoinStoragePath escapes the key and the account id so that ParseStoragePath can cut them off
 * again at the first bare "/"; the URI comes last and is neither escaped nor scanned for an end. A
 * path holds only the key and the id: connector and sign-in are looked up anew at each call, so a
 * path keeps no sign-in of its own.
 */
#include "filesystem/storage_path.h"

#include <fmt/core.h>

#include <utility>

#include "core/accounts/account_manager.h"
#include "core/storage/registry.h"

namespace cirrolink {
namespace {

std::string EscapePathSegment(std::string_view segment) {
  std::string escaped;
  for (const char c : segment) {
    if (c == '/' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Takes a segment and the "/" that ends it off `text`. Empty when there is no such "/".
std::string ReadPathSegment(std::string_view& text) {
  std::string segment;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '/') {
      text.remove_prefix(i + 1);
      return segment;
    }
    // The character after a "\" is taken as it is: `a\/b/rest` yields "a/b" and leaves "rest". A
    // "\" at the very end escapes nothing, and the segment counts as unended.
    if (text[i] == '\\' && ++i == text.size()) break;
    segment += text[i];
  }
  return {};
}

}  // namespace

TPStorageBase* TPPathData::connector() const { return FindStorage(connectorKey); }

AuthInfoPtr TPPathData::auth() const {
  AuthInfoPtr auth = GetAccountManager().GetAccount(connectorKey, accountId);
  if (!auth || !auth->IsEmpty()) return auth;
  // The service has refused the account's tokens, and only a new sign-in brings others.
  const TPStorageBase* storage = connector();
  // Other connectors get the empty AuthInfo itself, so a result that is not null may still be
  // empty.
  return storage && storage->constants().UsesOAuthSignIn() ? nullptr : auth;
}

velmora::HostPath ToHostPath(TPStoragePathname path) {
  return path ? PathHandle::Make(std::move(path)) : nullptr;
}

TPStoragePathname MakeSharedPathData(std::string connector_key, std::string account_id,
                                     AssetURI uri) {
  return std::make_shared<TPPathData>(TPPathData{.uri = std::move(uri),
                                                 .accountId = std::move(account_id),
                                                 .connectorKey = std::move(connector_key)});
}

TPStoragePathname MakePathInAccount(const TPPathData& path, std::optional<AssetURI> uri) {
  return uri ? MakeSharedPathData(path.connectorKey, path.accountId, std::move(*uri)) : nullptr;
}

TPStoragePathname MakeChildPathData(const TPPathData& folder, std::string_view name) {
  if (!folder.connector()) return nullptr;
  return MakePathInAccount(folder, folder.uri.GetChild(name, /*is_folder=*/false));
}

bool PathDataEquals(const TPPathData& a, const TPPathData& b) {
  // An empty key or account id equals nothing, so such a path is not even equal to itself.
  return !a.connectorKey.empty() && a.connectorKey == b.connectorKey && !a.accountId.empty() &&
         a.accountId == b.accountId && a.uri == b.uri;
}

std::optional<std::string> JoinStoragePath(const TPPathData& path) {
  if (path.connectorKey.empty() || path.accountId.empty()) return std::nullopt;
  return fmt::format("/{}/{}/{}", EscapePathSegment(path.connectorKey),
                     EscapePathSegment(path.accountId), path.uri.ToString());
}

TPStoragePathname ParseStoragePath(std::string_view text) {
  if (!text.starts_with('/')) return nullptr;
  text.remove_prefix(1);

  // The order matters, as each read moves `text` on and the rest is the URI. When the key has no
  // "/" after it, `text` stays put, the second read fails as well, and the empty id rejects the
  // text.
  std::string connector_key = ReadPathSegment(text);
  std::string account_id = ReadPathSegment(text);
  const TPStorageBase* connector = FindStorage(connector_key);
  if (!connector || account_id.empty()) return nullptr;
  return MakeSharedPathData(std::move(connector_key), std::move(account_id),
                            connector->MakeAssetUri(text));
}

}  // namespace cirrolink
