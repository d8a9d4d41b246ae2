// What SharePoint adds to the life of a document in "ConnectorsFS": the check-out prompt when it
// opens, the check-out and properties before its save, the properties after it, and the offer to
// check it in when it closes.

#pragma once

#include "filesystem/document_steps.h"

namespace cirrolink {

class SharePointDocumentSteps : public DocumentSteps {
 public:
  ~SharePointDocumentSteps() override;

  void OnAnyCreate() override;
  void OnAnyClose() override;
  void AfterDownload(const TPStoragePathname& path, const AuthInfoPtr& auth,
                     const AssetMetadataPtr& metadata) override;
  StorageResult BeforeUpload(SaveInProgress& save) override;
  StorageResult AfterUpload(const SaveInProgress& save) override;
  void OfferCheckInOrDiscard(const TPStoragePathname& path) override;
};

}  // namespace cirrolink
