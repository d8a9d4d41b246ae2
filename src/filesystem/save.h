// Saving: the way of a working copy back to its service.

#pragma once

#include "filesystem/storage_path.h"
#include "velmora/file_system.h"

namespace cirrolink {

// Uploads the working copy, changed or not. When someone else has saved in the meantime, it goes to
// a conflicted copy, and the document and its path are that copy from then on.
//
// Raises on failure. Unless the upload was done by then, the document is as it was, and can be
// saved again.
void HardFlush(velmora::FileSysFile file);

// Requests of other host components, each used up by the next save of the item.

// That save uploads nothing, and leaves the other request for the one after it.
void DeferWriteBackOnce(const TPPathData& path);
// That save reads the working copy through a handle of its own.
void UploadIndependentlyOnce(const TPPathData& path);

void ForgetSaveRequests();

}  // namespace cirrolink
