// What one connector adds to the life of a document: its menus and its prompts.

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "filesystem/storage_path.h"

namespace cirrolink {

// One save, from the prompts before its upload to the steps after it.
struct SaveInProgress {
  // After the upload it names the item that holds the content, and keeps that item's metadata.
  TPStoragePathname path;
  AuthInfoPtr auth;
  // The document was created, replaces no known version of an item, and has not been saved yet.
  bool is_new = false;
  // For BeforeUpload to tell AfterUpload.
  bool properties_changed = false;
  // The item as it stood right after BeforeUpload locked it for this save alone, as a check-out:
  // once the content has gone to another item, the lock holds nothing of the save's.
  struct Lock {
    AssetURI item;
    std::string version_tag;  // Empty when it could not be read.
  };
  std::optional<Lock> locked_for_save;
};

// Every step may raise, and does nothing unless it is overridden. No `auth` is null.
class DocumentSteps {
 public:
  virtual ~DocumentSteps() = default;

  // These two run for the files of every connector.

  virtual void OnAnyCreate() {}
  virtual void OnAnyClose() {}

  // The rest run only for the connector's own documents.

  // The content is there and the host has not seen it yet; an error abandons the open. The path
  // goes on to keep `metadata`, which is null when it could not be had.
  virtual void AfterDownload(const TPStoragePathname& /*path*/, const AuthInfoPtr& /*auth*/,
                             const AssetMetadataPtr& /*metadata*/) {}

  // Anything but success ends the save as a failed one. An error ends it without analytics.
  virtual StorageResult BeforeUpload(SaveInProgress& /*save*/) { return StorageResult::Success; }
  // Only after an upload that told which item it wrote. The host gets this result as the save's,
  // although the content stays saved. The file system leaves the account's shared metadata alone
  // between the two steps.
  virtual StorageResult AfterUpload(const SaveInProgress& /*save*/) {
    return StorageResult::Success;
  }

  // The host is about to close the document, which no error prevents.
  virtual void OfferCheckInOrDiscard(const TPStoragePathname& /*path*/) {}
};

// Replaces the steps, of which there is one set. They live until the file system is deleted.
void SetDocumentSteps(std::string connector_key, std::unique_ptr<DocumentSteps> steps);

// Both answer steps that do nothing when there are none, the second also for another connector.
DocumentSteps& GetDocumentSteps();
DocumentSteps& GetDocumentSteps(const TPPathData& path);

}  // namespace cirrolink
