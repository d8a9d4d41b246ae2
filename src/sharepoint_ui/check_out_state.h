// Who has a SharePoint document checked out, and the marks that its prompts and commands share.

#pragma once

#include <string>
#include <string_view>

#include "connectors/sharepoint/item_metadata.h"

namespace cirrolink {

inline constexpr char kAnalyticsScope[] = "sharepoint";

enum class CheckOutState {
  NotCheckedOut = 0,
  CheckedOutByOtherUser = 1,
  // 2 is never made; whatever reads one takes it as this.
  CheckedOutByCurrentUser = 3,
};

// The signed-in user's id at the service.
std::string SignedInUserId(const AuthInfoPtr& auth);

CheckOutState GetCheckOutState(SharePointPersonalAssetMetadata& metadata, const AuthInfoPtr& auth);

// The host part of the account's site address, or "".
std::string GetAccountServerName(const AuthInfoPtr& auth);
// The host part of an address: what stands between "://" and the next "/".
std::string ServerNameOf(std::string_view url);

// The items whose check-out was discarded, by item id: the next open of such an item shows no
// prompt, and its close offers nothing.
void MarkCheckOutDiscarded(const std::string& item_id);
bool IsCheckOutDiscarded(const std::string& item_id);
// Answers whether it was marked, and removes the mark.
bool ConsumeCheckOutDiscarded(const std::string& item_id);

// The items that were checked out here, by item id, with the version tag that each had right after
// its check-out, and that nothing was written to from here since. Only their close may offer to
// discard the check-out, and only while the item still has that tag: any other check-out of the
// user's may hold saved work, from this run, an earlier one or another computer, which a discard
// would throw away on the service.

// Notes the item, which has just been checked out here, with its tag as the service has it now,
// and answers that tag.
std::string NoteCheckedOutHere(TPStorageBase& connector, const AuthInfoPtr& auth,
                               const AssetURI& uri);
// Content or properties were written, or the check-out was found held when the item opened, or it
// ended.
void ForgetCheckedOutHere(const std::string& item_id);
// Whether nothing that a discard would throw away has been written since the check-out here: asks
// the service for the item's tag. False when the tag cannot be had.
bool IsCheckOutUnchangedSinceHere(TPStorageBase& connector, const AuthInfoPtr& auth,
                                  const AssetURI& uri);

// The item's version tag as the service has it now; empty when it cannot be had.
std::string CurrentVersionTag(TPStorageBase& connector, const AuthInfoPtr& auth,
                              const AssetURI& uri);

void ForgetSPDocumentStates();

}  // namespace cirrolink
