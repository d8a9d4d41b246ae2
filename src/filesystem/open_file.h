// An open document. Its bytes live in a local working copy from its opening to its closing, and
// reach the service only with a save.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/storage/content_hash.h"
#include "filesystem/handles.h"
#include "filesystem/storage_path.h"
#include "host/file.h"
#include "velmora/file_system.h"

namespace cirrolink {

struct OpenFileRecord {
  host::TempFile hostFile;
  TPStoragePathname path;
  velmora::OpenMode openMode = 0;

  // The item that the working copy stands for, and its version when it was opened or last saved;
  // the tag is empty when that is not known. The path cannot tell the item: another document that
  // shares it may have taken it along to a conflicted copy.
  AssetURI uri;
  std::string versionTagAtOpen;

  // Created, in place of no known version, and not saved yet. Only such a document is uploaded
  // without a check, and no reopening makes a document one.
  bool isNew = false;
  bool dirty = false;
  bool saved = false;
  // The content hashes of saves whose outcome the service could not tell: the next save looks for
  // them at the service.
  std::vector<ContentHash> unconfirmedUploads;
};

using FileHandle = HandleTo<velmora::FileSysFile, OpenFileRecord>;

// With kOpenCreate the working copy starts empty; otherwise it is downloaded or taken from the
// cache. A failure leaves nothing behind. Raises when the connector's prompt abandons the open.
velmora::ErrorCode OpenFile(velmora::HostPath path, velmora::OpenMode mode,
                            velmora::FileSysFile* file);

// Changes the mode and goes to the start; the content stays. Null when the new mode is refused.
velmora::FileSysFile ReopenFile(velmora::FileSysFile file, velmora::OpenMode mode,
                                velmora::ErrorCode* error) noexcept;

// May raise.
velmora::ErrorCode OfferCheckInOrDiscard(velmora::HostPath path);

// Deletes the working copy, whether or not it was saved.
velmora::ErrorCode CloseFile(velmora::FileSysFile file);

// The version tag of each document of the item that is open now, as OpenFileRecord keeps it: empty
// where it is not known. Empty when none is open.
std::vector<std::string> VersionsOfOpenDocuments(std::string_view connector_key,
                                                 std::string_view account_id, const AssetURI& uri);

}  // namespace cirrolink
