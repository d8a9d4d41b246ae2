// The decisions about a SharePoint document around its save and its close.

#pragma once

#include <string>

#include "filesystem/storage_path.h"

namespace cirrolink {

// Before an upload: a document that nobody has checked out is checked out, if the user agrees.
// Success to go on, Cancelled when the user declined. Raises kErrorCheckOutFailed when the
// check-out that the user asked for fails.
StorageResult PromptCheckOutBeforeSave(const AuthInfoPtr& auth, const TPPathData& path,
                                       bool is_new);

// After a save of a document that the user has checked out: its close offers a check-in.
void RememberSavedWhileCheckedOut(const TPPathData& path);
void ForgetSavedPaths();

// The host is about to close the document: a check-out of the user's is checked in, or given up,
// as the user chooses. Never raises.
void OfferCheckInOrDiscard(const TPStoragePathname& path);

}  // namespace cirrolink
