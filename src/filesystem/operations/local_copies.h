// The item operations on local copies of documents: working copies, lent copies and the cache.

#pragma once

#include "filesystem/operations/item_request.h"

namespace cirrolink {

// Whether the open files "QBMDFile1" and "QBMDFile2" live in two local files.
bool AreWorkingCopiesDifferent(const ItemRequest& request);

// Writes "localFileQBPathName": a closed temporary file with the item's content and the extension
// of its name. The file and its path are the caller's until it gives them to ReleaseLocalCopy.
bool AcquireLocalCopy(const ItemRequest& request);
bool ReleaseLocalCopy(const ItemRequest& request);

// Each of these two writes its outcome under its operation's name.

// Makes the given file the item's cached copy, under the version of the document of the item that
// the host has open, or else of the one that it closed last, and only when the cache holds no
// other version.
bool ReplaceConnectorCache(const ItemRequest& request);
// For the account "accountId" of "connectorKey".
bool PurgeConnectorCache(const ItemRequest& request);

}  // namespace cirrolink
