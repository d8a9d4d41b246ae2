#include "sharepoint_ui/check_out_state.h"

#include <unordered_map>

#include "core/accounts/account_manager.h"
#include "core/text/strings.h"

namespace cirrolink {
namespace {

// Process-wide, on the host's thread only.
std::unordered_map<std::string, bool>& SPDocumentStates() {
  static std::unordered_map<std::string, bool> states;
  return states;
}

// By item id, the version tag after the check-out.
std::unordered_map<std::string, std::string>& CheckedOutHere() {
  static std::unordered_map<std::string, std::string> items;
  return items;
}

}  // namespace

std::string SignedInUserId(const AuthInfoPtr& auth) {
  std::string_view id = auth ? std::string_view(auth->user_id()) : std::string_view();
  return std::string(NextPathSegment(id));
}

CheckOutState GetCheckOutState(SharePointPersonalAssetMetadata& metadata, const AuthInfoPtr& auth) {
  const std::string& holder = metadata.CheckedOutByUserId();
  if (holder.empty()) return CheckOutState::NotCheckedOut;
  return holder == SignedInUserId(auth) ? CheckOutState::CheckedOutByCurrentUser
                                        : CheckOutState::CheckedOutByOtherUser;
}

std::string GetAccountServerName(const AuthInfoPtr& auth) {
  const StorageAccount* account = auth ? GetAccountManager().FindAccountByAuthInfo(auth) : nullptr;
  return ServerNameOf(account ? std::string_view(account->site_url) : "");
}

std::string ServerNameOf(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (url.size() < 3 || scheme == std::string_view::npos) return {};
  const std::string_view rest = url.substr(scheme + 3);
  return std::string(rest.substr(0, rest.find('/')));
}

void MarkCheckOutDiscarded(const std::string& item_id) { SPDocumentStates()[item_id] = true; }

bool IsCheckOutDiscarded(const std::string& item_id) {
  const auto found = SPDocumentStates().find(item_id);
  return found != SPDocumentStates().end() && found->second;
}

bool ConsumeCheckOutDiscarded(const std::string& item_id) {
  if (!IsCheckOutDiscarded(item_id)) return false;
  SPDocumentStates().erase(item_id);
  return true;
}

std::string NoteCheckedOutHere(TPStorageBase& connector, const AuthInfoPtr& auth,
                               const AssetURI& uri) {
  if (uri.GetId().empty()) return {};
  return CheckedOutHere()[uri.GetId()] = CurrentVersionTag(connector, auth, uri);
}

void ForgetCheckedOutHere(const std::string& item_id) { CheckedOutHere().erase(item_id); }

bool IsCheckOutUnchangedSinceHere(TPStorageBase& connector, const AuthInfoPtr& auth,
                                  const AssetURI& uri) {
  const auto found = CheckedOutHere().find(uri.GetId());
  if (found == CheckedOutHere().end() || found->second.empty()) return false;
  return CurrentVersionTag(connector, auth, uri) == found->second;
}

std::string CurrentVersionTag(TPStorageBase& connector, const AuthInfoPtr& auth,
                              const AssetURI& uri) {
  AssetMetadataPtr metadata;
  if (connector.GetMetadata(auth, uri, metadata, /*want_listing=*/false) !=
          StorageResult::Success ||
      !metadata) {
    return {};
  }
  return metadata->GetVersionTag();
}

void ForgetSPDocumentStates() {
  SPDocumentStates().clear();
  CheckedOutHere().clear();
}

}  // namespace cirrolink
