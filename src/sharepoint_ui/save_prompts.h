// The decisions about a SharePoint document around its save and its close.

#pragma once

#include <string>

#include "filesystem/document_steps.h"
#include "filesystem/storage_path.h"

namespace cirrolink {

// Before an upload: a document that nobody has checked out is checked out, if the user agrees,
// and the save notes it as locked for itself. Success to go on, Cancelled when the user declined.
// Raises kErrorCheckOutFailed when the check-out that the user asked for fails.
StorageResult PromptCheckOutBeforeSave(SaveInProgress& save);

// After an upload that went to another item than the one that the save checked out for itself,
// such as a conflicted copy: that check-out holds nothing of the user's, and is discarded, unless
// the item has changed since it was taken. What stays checked out is logged. Never raises.
void ReleaseCheckOutOfSave(const SaveInProgress& save);

// The host is about to close the document: a check-out of the user's is offered for check-in, or,
// when it was made here and nothing was written since, for discarding. Never raises.
void OfferCheckInOrDiscard(const TPStoragePathname& path);

}  // namespace cirrolink
