// The item operations with which the host keeps shared reviews in a SharePoint site.
//
// Each works in the account of "connectorKey" whose site is on the host of the URL "filePath". The
// other connectors can look no URL up, so for them every one of these fails.

#pragma once

#include "filesystem/operations/item_request.h"

namespace cirrolink {

// Finds the folder "reviewFolderName" below the URL, or creates it.
bool EnsureSharedReviewFolder(const ItemRequest& request);

// Creates the library "reviewLibraryName" in the site, unless it is there.
bool CreateSharedReviewLibrary(const ItemRequest& request);

// Only tells which account that is.
bool ResolveSharedReviewAccount(const ItemRequest& request);

// Hands out the account's access token, for the host's own Graph requests.
bool GetSharedReviewGraphToken(const ItemRequest& request);

// Tells the ids of the item at the URL.
bool CheckSharedReviewLocation(const ItemRequest& request);

// Uploads the local file "sourceFilePath" to the URL, in place of whatever is there.
bool PutSharedReviewFile(const ItemRequest& request);

bool DeleteSharedReviewItem(const ItemRequest& request);

// Into the folder "destParentPath", to the name "newName", or both.
bool MoveSharedReviewItem(const ItemRequest& request);

}  // namespace cirrolink
