/*
 * Turns the columns held for the open document into one JSON object and sends it as a PATCH of the
 * item's list fields. WriteFieldsJsonBody picks the columns, FieldsBody gives each value the JSON
 * form of its type, and UploadCustomMetadata sends the result through content_tags_, so that a tag
 * moved by the change can still be followed. The column map and the value map must be filled in
 * the held metadata beforehand.
 */
#include "connectors/sharepoint/field_upload.h"

#include <map>
#include <vector>

#include "connectors/common/microsoft.h"
#include "connectors/sharepoint/item_metadata.h"
#include "connectors/sharepoint/json_body.h"
#include "connectors/sharepoint/library_of_item.h"
#include "connectors/sharepoint/sharepoint_status.h"
#include "connectors/sharepoint/sharepoint_storage.h"
#include "core/text/strings.h"
#include "host/protected.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

using enum StorageResult;

constexpr std::string_view kCollectionSuffix = "@odata.type";

// The choices of a column that holds several. The values come as "a;#b" from the service and as
// ";#a;#b;#" from the editor.
std::vector<std::string> SplitChoices(std::string_view value) {
  std::vector<std::string> choices;
  // The outer separators go first: ";#a;#b;#" becomes "a;#b", the form the service uses, and both
  // then split into "a" and "b".
  if (value.ends_with(kMultiValueSeparator)) value.remove_suffix(kMultiValueSeparator.size());
  if (value.starts_with(kMultiValueSeparator)) value.remove_prefix(kMultiValueSeparator.size());
  while (!value.empty()) {
    const std::size_t end = value.find(kMultiValueSeparator);
    // Two separators in a row give an empty piece, which is dropped: "a;#;#b" also yields just "a"
    // and "b".
    if (const std::string_view choice = value.substr(0, end); !choice.empty()) {
      choices.emplace_back(choice);
    }
    // The last choice has no separator after it, so the whole rest is removed, which ends the
    // loop. Adding to npos would wrap round instead.
    value.remove_prefix(end == std::string_view::npos ? value.size()
                                                      : end + kMultiValueSeparator.size());
  }
  return choices;
}

// Gathers the members of the body in two maps. The type annotation of a collection goes into
// values, and Write puts out all of values first, so the annotation stands before the array it
// describes.
struct FieldsBody {
  std::map<std::string, std::string> values;  // The JSON text of each.
  std::map<std::string, std::vector<std::string>> collections;

  void Add(const std::string& name, const SharePointColumnRecord& column) {
    const std::string type = ToLowerAscii(column.type);
    const std::string& value = column.value;
    // An empty text or single choice is written as "", which lets a user clear it. An empty
    // number, currency or date matches no branch and is left out, as is a column of an unlisted
    // type such as "unknown".
    if (type == "text" || (type == "choice" && column.choiceDisplayAs != "checkBoxes") ||
        ((type == "number" || type == "currency") && !value.empty())) {
      values[name] = JsonString(value);
    } else if (type == "boolean") {
      const std::string answer = ToLowerAscii(value);
      // Whatever is not one of the three words for yes, the empty text included, is written as
      // false.
      values[name] = answer == "true" || answer == "1" || answer == "yes" ? "true" : "false";
    } else if (type == "datetime" && !value.empty()) {
      values[name] = JsonString(value + "Z");
    } else if (type == "choice") {
      values[name + std::string(kCollectionSuffix)] = JsonString("Collection(Edm.String)");
      // With no box ticked this is an empty list, which Write still puts out as "[]".
      collections[name] = SplitChoices(value);
    }
  }

  std::string Write() const {
    if (values.empty() && collections.empty()) return {};
    std::string body = "{";
    const auto separate = [&] {
      // The body starts as "{", one character long, so the first member gets no comma and each
      // later one does.
      if (body.size() > 1) body += ',';
    };
    for (const auto& [name, json] : values) {
      separate();
      body += JsonString(name) + ":" + json;
    }
    for (const auto& [name, choices] : collections) {
      separate();
      body += JsonString(name) + ":[";
      for (std::size_t i = 0; i < choices.size(); ++i) {
        body += (i ? "," : "") + JsonString(choices[i]);
      }
      body += ']';
    }
    return body + "}";
  }
};

class SharePointUploadCustomMetaDataRequest final : public AuthenticatedWebRequest {
 public:
  SharePointUploadCustomMetaDataRequest(AuthInfoPtr auth, const std::string& drive_id,
                                        const std::string& item_id, std::string body)
      : AuthenticatedWebRequest(std::move(auth)) {
    method_ = "PATCH";
    url_ = GraphBaseUrl() + "drives/" + EncodeId(drive_id) + "/items/" + EncodeId(item_id) +
           "/listItem/fields";
    SetApiHeaders(kJsonType);
    SetBody(std::move(body));
  }
};

}  // namespace

// The text to write comes from the columns alone; read_values counts only by its keys. A text
// column whose value is empty but whose name is in read_values is therefore written as "", so the
// values read must be copied into the columns before an upload.
std::string WriteFieldsJsonBody(const SPPropertyMap& columns, const SPFieldValueMap& read_values) {
  FieldsBody body;
  for (const auto& [name, column] : columns) {
    // A column without a value that nobody edited keeps its default, which "" or false would not.
    const bool untouched = column.value.empty() && !read_values.contains(name);
    if (!column.readOnly && !untouched) body.Add(name, column);
  }
  return body.Write();
}

StorageResult SharePointStorageImpl::UploadCustomMetadata(const AuthInfoPtr& auth,
                                                          const AssetURI& uri) {
  return host::Protected(Failure, [&] {
    const SharePointMetadataPtr held = HeldSharePointMetadata(auth);
    if (uri.GetId().empty() || !held) return Failure;
    std::string body = WriteFieldsJsonBody(held->properties(), held->field_values());
    if (body.empty()) return Success;  // Nothing was changed.

    std::string drive_id = LibraryOfItem::Find(auth, uri).drive_id;
    // The library lookup comes first; the drive of the held item only stands in when that finds
    // none.
    if (drive_id.empty()) drive_id = held->ParentDriveId();
    return content_tags_.Around(auth, drive_id, uri.GetId(), [&] {
      // The body is moved out of the enclosing scope here, so this function can serve for one run
      // only, which is all that Around gives it.
      const auto reply = SendRequest(std::make_shared<SharePointUploadCustomMetaDataRequest>(
                                         auth, drive_id, uri.GetId(), std::move(body)),
                                     MakeResponse<EmptyResponse>);
      if (!reply) return Failure;
      // Only "no content" counts as done here; every other status, 200 included, goes through the
      // mapping.
      return reply->status == http::kNoContent ? Success : MapSharePointStatus(reply->status);
    });
  });
}

}  // namespace cirrolink
