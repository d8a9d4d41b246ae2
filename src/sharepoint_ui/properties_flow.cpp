#include "sharepoint_ui/properties_flow.h"

#include <algorithm>
#include <string_view>

#include "core/accounts/account_manager.h"
#include "core/messages/alerts.h"
#include "core/messages/log.h"
#include "core/storage/registry.h"
#include "core/text/strings.h"
#include "filesystem/path_metadata.h"
#include "sharepoint_ui/active_document.h"
#include "sharepoint_ui/check_out_state.h"
#include "sharepoint_ui/dialogs/properties_dialog.h"

namespace cirrolink {
namespace {

constexpr char kPropertiesEvent[] = "spMenu::doc_properties";

constexpr std::string_view kEditableFieldTypes[] = {
    "text",     "note",     "number", "choice", "boolean",   "multichoice",
    "datetime", "currency", "url",    "user",   "usermulti", "taskoutcome"};

void ShowDisconnectedAlert() {
  ShowMessageAlert(velmora::AlertIcon::kStop, velmora::AlertButtons::kOk,
                   MessageId::kNetworkDisconnected);
}

bool IsMissing(const SharePointColumnRecord& record) {
  return IsEditableFieldType(record) && record.required && record.value.empty() &&
         record.defaultValue.empty();
}

bool AnyMissing(const SPPropertyMap& properties) {
  return std::ranges::any_of(properties, [](const auto& entry) { return IsMissing(entry.second); });
}

// The SharePoint metadata of the document, or for a document yet to be created that of its
// folder, which shares its library's columns. It becomes the account's, emptied of every column
// and value that another document may have left in it.
SharePointMetadataPtr WorkingMetadata(const AuthInfoPtr& auth, TPPathData& path, bool is_new) {
  SharePointMetadataPtr metadata;
  if (!is_new) {
    metadata = GetSharePointMetadataForPath(path);
  } else if (const TPStoragePathname folder = ParentOfItem(path)) {
    metadata = GetSharePointMetadataForPath(*folder);
  }
  if (!metadata) return nullptr;
  metadata->properties().clear();
  metadata->field_values().clear();
  GetAccountManager().SetAccountShared(auth, metadata);
  return metadata;
}

// The properties with their values, as the dialogs show them.
SPPropertyMap MergedProperties(SharePointPersonalAssetMetadata& metadata) {
  SPPropertyMap properties = metadata.properties();
  MergeFieldValues(properties, metadata.field_values());
  return properties;
}

}  // namespace

bool IsEditableFieldType(const SharePointColumnRecord& record) {
  if (record.readOnly || record.hidden) return false;
  const std::string type = ToLowerAscii(record.type);
  return std::ranges::find(kEditableFieldTypes, type) != std::end(kEditableFieldTypes);
}

void MergeFieldValues(SPPropertyMap& properties, const SPFieldValueMap& values) {
  for (const auto& [name, value] : values) {
    const auto column = properties.find(name);
    if (column == properties.end()) continue;
    std::string merged = value;
    if (column->second.type == "datetime" && merged.find('T') != std::string::npos &&
        merged.ends_with('Z')) {
      merged.pop_back();
      std::ranges::replace(merged, 'T', ' ');
    }
    column->second.value = std::move(merged);
  }
}

void SPDocPropertiesCommand() {
  const std::optional<ActiveDocument> document = ActiveConnectorsFsDocument();
  if (!document) return;
  LogAnalyticsEvent(kAnalyticsScope, kPropertiesEvent, "clicked");
  const TPStoragePathname path = SharePointPathOf(*document);
  TPStorageBase* connector = path ? FindStorage(path->connectorKey) : nullptr;
  const AuthInfoPtr auth = path ? path->auth() : nullptr;
  if (!connector || !auth) return;

  const auto fail = [](const char* what) {
    ShowDisconnectedAlert();
    LogAnalyticsEvent(kAnalyticsScope, kPropertiesEvent, what);
  };
  ListIdentity list;
  if (connector->GetListId(auth, path->uri, list) != StorageResult::Success) {
    return fail("error:listId");
  }
  const SharePointMetadataPtr metadata = WorkingMetadata(auth, *path, false);
  if (connector->GetColumnSchema(auth, list) != StorageResult::Success) {
    return fail("error:customSchema");
  }
  if (connector->GetCustomMetadata(auth, path->uri) != StorageResult::Success) {
    return fail("error:customMetaData");
  }
  if (!metadata) return;

  SPPropertyMap properties = MergedProperties(*metadata);
  bool changed = false;
  if (!ShowDocumentProperties(properties, true, changed, false, false) || !changed) return;

  metadata->properties() = properties;
  if (connector->UploadCustomMetadata(auth, path->uri) != StorageResult::Success) {
    return fail("error:save");
  }
  ForgetCheckedOutHere(path->uri.GetId());
  LogAnalyticsEvent(kAnalyticsScope, kPropertiesEvent, "saved");
}

StorageResult PromptDocProperties(const AuthInfoPtr& auth, TPPathData& path, bool is_new,
                                  bool& changed) {
  changed = false;
  TPStorageBase* connector = FindStorage(path.connectorKey);
  const SharePointMetadataPtr metadata = WorkingMetadata(auth, path, is_new);
  if (!connector || !metadata) return StorageResult::Success;

  ListIdentity list;
  bool fetched = connector->GetListId(auth, path.uri, list) == StorageResult::Success &&
                 connector->GetColumnSchema(auth, list) == StorageResult::Success;
  // A new document has no values yet.
  if (fetched && !is_new) {
    fetched = connector->GetCustomMetadata(auth, path.uri) == StorageResult::Success;
  }
  if (!fetched) {
    ShowDisconnectedAlert();
    // Properties that could not be read must not be written over.
    if (!is_new) return StorageResult::Success;
  }

  SPPropertyMap properties = MergedProperties(*metadata);
  // Every round that the user confirms may add to the edits; none takes them back.
  const auto show = [&](bool missing_note, bool save_as_note) {
    bool round_changed = false;
    if (!ShowDocumentProperties(properties, true, round_changed, missing_note, save_as_note)) {
      return false;
    }
    if (round_changed) {
      changed = true;
      metadata->properties() = properties;
    }
    return true;
  };

  if (is_new && !show(false, true)) return StorageResult::Cancelled;
  while (AnyMissing(properties)) {
    if (!show(true, false)) return StorageResult::Cancelled;
  }
  return StorageResult::Success;
}

}  // namespace cirrolink
