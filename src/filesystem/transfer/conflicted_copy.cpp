/*
 * Works out where a save goes that must not replace the service's version: into the item's own
 * folder, under a name made of the old one, a label with the user's name and the local time. The
 * names already given out are one set shared by all calls, which grows until
 * ForgetConflictedCopyNames clears it.
 */
#include "filesystem/transfer/conflicted_copy.h"

#include <fmt/core.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <string>

#include "core/accounts/account_manager.h"
#include "core/messages/messages.h"
#include "core/text/strings.h"
#include "platform/platform.h"

namespace cirrolink {
namespace {

// In lower case, as the services compare them.
std::set<std::string> names_given_out;

std::string Label(const TPStorageBase& connector, const AuthInfoPtr& auth) {
  const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(auth);
  if (!account || account->user_name.empty()) {
    return LoadLocalizedString(MessageId::kConflictedCopy);
  }

  const std::string refused = connector.GetInvalidNameChars();
  const auto is_refused = [&](char c) {
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed, and would
    // count as control characters.
    return static_cast<unsigned char>(c) < ' ' || refused.find(c) != std::string::npos;
  };
  std::string user_name = account->user_name;
  std::ranges::replace_if(user_name, is_refused, '_');
  return LoadLocalizedString(MessageId::kConflictedCopyOfUser, {{"%{name}%", user_name}});
}

std::string TimeText(std::int64_t time) {
  char text[50] = {};
  const std::optional<std::tm> local = platform::ToLocalTime(time);
  // strftime returns 0 when the text does not fit; the plain number then still gives each second
  // its own name.
  if (local && std::strftime(text, sizeof(text), "%Y-%m-%d %I.%M.%S %p", &*local)) return text;
  return std::to_string(time);
}

std::string MakeConflictedCopyName(std::string_view file_name, std::string_view label) {
  // Splits before the last dot: "Report.pdf" at 6, into "Report" and ".pdf". Without a dot, rfind
  // gives npos, which min cuts to the size, so the extension is empty.
  const std::size_t dot = file_name.ends_with('.')
                              ? file_name.size()
                              : std::min(file_name.rfind('.'), file_name.size());
  for (std::int64_t time = platform::Now();; ++time) {
    std::string name = fmt::format("{} ({} {}){}", file_name.substr(0, dot), label, TimeText(time),
                                   file_name.substr(dot));
    // The name stays taken even if its upload is refused, so a caller that tries again gets a
    // different one.
    if (names_given_out.insert(ToLowerAscii(name)).second) return name;
  }
}

std::optional<AssetURI> FolderOf(TPStorageBase& connector, const AuthInfoPtr& auth,
                                 const AssetURI& uri) {
  if (connector.IsRootUri(auth, uri)) return std::nullopt;
  // A parent known from the URI spares the request for metadata.
  if (auto parent = uri.GetParent()) return parent;

  AssetMetadataPtr metadata;
  connector.GetMetadata(auth, uri, metadata, /*want_listing=*/false);
  return metadata ? metadata->GetParentUri() : std::nullopt;
}

}  // namespace

std::optional<AssetURI> NewConflictedCopyUri(TPStorageBase& connector, const AuthInfoPtr& auth,
                                             const AssetURI& uri, std::string_view file_name) {
  const std::optional<AssetURI> folder = FolderOf(connector, auth, uri);
  // Checked before a name is made, so that none is used up in vain.
  if (!folder) return std::nullopt;
  return folder->GetChild(MakeConflictedCopyName(file_name, Label(connector, auth)),
                          /*is_folder=*/false);
}

void ForgetConflictedCopyNames() { names_given_out.clear(); }

}  // namespace cirrolink
