#include "sharepoint_ui/active_document.h"

#include "filesystem/file_system.h"
#include "filesystem/path_metadata.h"
#include "host/file.h"
#include "host/tables.h"
#include "sharepoint_ui/check_out_state.h"

namespace cirrolink {

std::optional<ActiveDocument> ActiveConnectorsFsDocument() {
  const velmora::ViewDocument view = host::VelmViewUserInterface().GetActiveViewDoc();
  if (!view) return std::nullopt;
  const velmora::ModelDocument model = host::VelmView().GetModelDoc(view);
  const velmora::HostFile file = model ? host::PDModel().GetDocumentFile(model) : nullptr;
  if (!file) return std::nullopt;
  const velmora::HostFileSystem ours =
      host::VelmSupport().GetFileSystemByName(host::AtomOf(kFileSystemName));
  if (!ours || host::VelmSupport().GetFileSystemOfFile(file) != ours) return std::nullopt;
  return ActiveDocument{view, file};
}

TPStoragePathname SharePointPathOf(const ActiveDocument& document) {
  const host::Path path = host::FileView(document.file).AcquirePath();
  if (!path) return nullptr;
  TPStoragePathname shared = PathHandle::Get(path.get());
  return shared && shared->connectorKey == kSharePointKey ? shared : nullptr;
}

SharePointMetadataPtr GetSharePointMetadataForPath(TPPathData& path, MetadataFetch fetch) {
  return DynamicCastSharePointPersonalAssetMetadata(GetAssetMetadataForPath(path, fetch).metadata);
}

}  // namespace cirrolink
