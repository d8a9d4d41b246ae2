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

// The host is about to close the document: a check-out of the user's is offered for check-in, or,
// when it was made here and nothing was written since, for discarding. Never raises.
void OfferCheckInOrDiscard(const TPStoragePathname& path);

}  // namespace cirrolink
