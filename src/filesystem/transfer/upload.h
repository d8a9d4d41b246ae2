#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/storage/content_hash.h"
#include "core/storage/storage_base.h"
#include "host/file.h"

namespace cirrolink {

struct SaveRequest {
  std::string file_name;  // What a conflicted copy is named after; without it none is made.
  std::optional<std::string> version_tag;  // Of the version that the content is based on.
  bool is_new = false;                     // Created here, and never saved yet.
  bool show_progress = false;
  // Of the content of earlier saves that the service may have stored unseen (UploadResult's).
  std::vector<ContentHash> unconfirmed;
};

struct UploadResult {
  StorageResult result = StorageResult::Failure;
  // The version just written, of the item itself or of its conflicted copy. Null after a failure,
  // and when the service did not say.
  AssetMetadataPtr metadata;
  // After a failure whose outcome the service could not tell, the hashes of the content that it
  // may hold all the same.
  std::vector<ContentHash> unconfirmed;
};

// Saves `file` as the item, and caches it. A new document replaces no file: when its name is in
// use, it becomes a conflicted copy beside that file. Any other replaces just the version of its
// tag: when the item has changed since, or the tag is not known, it becomes a conflicted copy
// beside the item. A conflicted copy replaces nothing either. An upload that failed without a
// reply to tell is done when the service holds the content all the same, as its content hash
// shows. When the service holds the content of an unconfirmed earlier save, the version with it is
// the document's: the item that holds it, or for a new document the file of its name that does, is
// replaced in that version. Never raises.
UploadResult UploadWithProgress(TPStorageBase& connector, const AuthInfoPtr& auth,
                                const AssetURI& uri, host::FileView file,
                                const SaveRequest& request);

}  // namespace cirrolink
