/*
 * Reads the list behind a document library, the list's columns and one document's values for them.
 * GetListId finds the two ids that GetColumnSchema needs, so it has to run first;
 * GetCustomMetadata needs only the item. The last two leave their results in the metadata that the
 * account holds, where the upload of fields picks them up. The parsers turn JSON into column
 * records and plain text, and drop the system fields on the way. The stored results and the
 * caller's list change only after a reply with status 200.
 */
#include "connectors/sharepoint/fields.h"

#include <fmt/core.h>

#include <charconv>
#include <limits>
#include <utility>

#include "connectors/common/microsoft.h"
#include "connectors/sharepoint/address_resolution.h"
#include "connectors/sharepoint/address_rules.h"
#include "connectors/sharepoint/item_metadata.h"
#include "connectors/sharepoint/library_of_item.h"
#include "connectors/sharepoint/metadata_request.h"
#include "connectors/sharepoint/sharepoint_status.h"
#include "connectors/sharepoint/sharepoint_storage.h"
#include "core/accounts/account_manager.h"
#include "core/text/strings.h"
#include "host/protected.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

using enum StorageResult;

// The facets that a column's type is read from, in the order in which they count.
constexpr std::string_view kFacets[] = {"text",   "number",  "dateTime",
                                        "choice", "boolean", "currency"};

// What Graph writes for a bound that is not set, in place of the lowest and the highest double.
constexpr double kNoMinimum = 3860516611.238682;
constexpr double kNoMaximum = -3860516611.238682;

// A GET of a list's resource, whose reply `parse` reads.
template <class T>
WebResponsePtr<T> Get(const AuthInfoPtr& auth, std::string url, ParseRoutine<T> parse) {
  return SendRequest<T>(std::make_shared<SharePointMetaDataRequest>(auth, std::move(url)), parse);
}

std::string Text(const JSONValue& json, std::string_view path) { return JsonText(json, path); }

// The result of the read is ignored on purpose: a flag that the reply does not carry counts as
// false.
bool Flag(const JSONValue& json, std::string_view path) {
  bool value = false;
  GetJsonBoolean(json, path, value);
  return value;
}

double Bound(const JSONValue& json, std::string_view path) {
  double value = 0;
  GetJsonDouble(json, path, value);
  if (value == kNoMinimum) return std::numeric_limits<double>::lowest();
  if (value == kNoMaximum) return std::numeric_limits<double>::max();
  return value;
}

// The first facet present decides, in the order of kFacets. The name is returned in lower case, so
// "dateTime" becomes "datetime", the spelling that ReadColumn compares with. A column with none of
// the facets is kept as "unknown", and the upload then passes over it.
std::string TypeOfColumn(const JSONValue& column) {
  for (const std::string_view facet : kFacets) {
    if (GetJsonType(column, "[" + std::string(facet) + "]") != JsonType::kUnset) {
      return ToLowerAscii(facet);
    }
  }
  return "unknown";
}

// Describes the column only: the record's value is not set here. The part after the common members
// reads just the details of the column's own type and leaves the others at their defaults.
SharePointColumnRecord ReadColumn(const JSONValue& column) {
  SharePointColumnRecord record = {
      .required = Flag(column, "[required]"),
      .readOnly = Flag(column, "[readOnly]"),
      .hidden = Flag(column, "[hidden]"),
      .description = Text(column, "[description]"),
      .displayName = Text(column, "[displayName]"),
      .type = TypeOfColumn(column),
      .defaultValue = Text(column, "[defaultValue][value]"),
  };
  if (record.type == "text") {
    std::int64_t length = 0;
    GetJsonInteger(column, "[text][maxLength]", length);
    record.allowMultipleLines = Flag(column, "[text][allowMultipleLines]");
    record.maxLength = static_cast<std::int32_t>(length);
    record.richText = Text(column, "[text][textType]") == "richText";
  } else if (record.type == "number") {
    record.minimum = Bound(column, "[number][minimum]");
    record.maximum = Bound(column, "[number][maximum]");
    record.decimalPlaces = Text(column, "[number][decimalPlaces]");
    record.numberDisplayAs = Text(column, "[number][displayAs]");
  } else if (record.type == "datetime") {
    record.dateTimeFormat = Text(column, "[dateTime][format]");
    record.dateTimeDisplayAs = Text(column, "[dateTime][displayAs]");
  } else if (record.type == "choice") {
    record.allowTextEntry = Flag(column, "[choice][allowTextEntry]");
    for (const JSONValue& choice : GetJsonArray(column, "[choice][choices]")) {
      record.choices.push_back(JsonText(choice, ""));
    }
    record.choiceDisplayAs = Text(column, "[choice][displayAs]");
  } else if (record.type == "boolean") {
    // A JSON boolean replaces the default read as text above with the same "True" and "False" that
    // ValueText gives, so defaults and values compare alike. When there is no boolean, the earlier
    // text stays.
    if (bool value = false; GetJsonBoolean(column, "[defaultValue][value]", value)) {
      record.defaultValue = value ? "True" : "False";
    }
  } else if (record.type == "currency") {
    record.currencyLocale = Text(column, "[currency][locale]");
  }
  return record;
}

// "%f" when that reads back as the same number, and otherwise the shortest text that does.
std::string NumberText(double number) {
  // Six decimals are enough for 2.5, which gives "2.500000". For 0.1234567 they give "0.123457",
  // which reads back as another number, so the result is "0.1234567".
  std::string fixed = fmt::format("{:f}", number);
  double read_back = 0;
  const auto [end, error] = std::from_chars(fixed.data(), fixed.data() + fixed.size(), read_back);
  if (error == std::errc() && read_back == number) return fixed;
  return fmt::format("{}", number);
}

// No result means that the field has no value, and ParseListItemFields then makes no entry for it.
// An empty JSON string is different: it gives an entry with empty text, and by that entry the
// upload knows the column as one that had a value.
std::optional<std::string> ValueText(const JSONValue& value) {
  switch (value.type()) {
    case JsonType::kString:
      return *value.As<std::string>();
    case JsonType::kDouble:
      return NumberText(*value.As<double>());
    case JsonType::kInteger:
      return std::to_string(*value.As<std::int64_t>());
    case JsonType::kBoolean:
      return *value.As<bool>() ? "True" : "False";
    case JsonType::kArray: {
      std::string joined;
      for (const JSONValue& element : *value.As<JSONValue::Array>()) {
        const std::string* text = element.As<std::string>();
        // Elements that are not strings are passed over, so ["a", 1, "b"] becomes "a" and "b" with
        // one separator between them. SplitChoices takes this form apart again on upload.
        if (!text) continue;
        if (!joined.empty()) joined += kMultiValueSeparator;
        joined += *text;
      }
      // An empty list, or one without any usable text, counts as no value rather than as empty
      // text.
      if (joined.empty()) return std::nullopt;
      return joined;
    }
    case JsonType::kObject: {
      std::string url;
      // Of an object only the address is kept; one without it has no value.
      if (!GetJsonString(value, "[Url]", url)) return std::nullopt;
      return url;
    }
    default:
      return std::nullopt;
  }
}

// The drive of an item's library, for the list requests. Empty when nothing tells.
std::string DriveForList(const AuthInfoPtr& auth, const AssetURI& uri) {
  std::string drive_id = LibraryOfItem::Find(auth, uri).drive_id;
  if (drive_id.empty()) {
    // This fallback does not look at the uri: it gives the drive of whatever item the account
    // holds at the time.
    if (const SharePointMetadataPtr held = HeldSharePointMetadata(auth)) {
      drive_id = held->ParentDriveId();
    }
  }
  return drive_id;
}

// Both ids matter, since GetColumnSchema refuses a list that lacks either.
ListIdentity ReadListId(const JSONValue& json) {
  return {JsonText(json, "[id]"), JsonText(json, "[parentReference][siteId]")};
}

}  // namespace

const std::set<std::string, std::less<>>& SPSystemFieldNames() {
  // Built on the first call and kept for the life of the program, so the reference stays valid.
  // Lookups are exact, which is why "id" and "ID" are both listed.
  static const std::set<std::string, std::less<>> kNames = {
      "@odata.etag",
      "FileLeafRef",
      "id",
      "ContentType",
      "Created",
      "AuthorLookupId",
      "Modified",
      "EditorLookupId",
      "_CheckinComment",
      "LinkFilenameNoMenu",
      "LinkFilename",
      "DocIcon",
      "FileSizeDisplay",
      "ItemChildCount",
      "FolderChildCount",
      "_ComplianceFlags",
      "_ComplianceTag",
      "_ComplianceTagWrittenTime",
      "_ComplianceTagUserId",
      "_CommentCount",
      "_LikeCount",
      "_DisplayName",
      "AppAuthorLookupId",
      "AppEditorLookupId",
      "Edit",
      "_IsRecord",
      "_UIVersionString",
      "ParentVersionStringLookupId",
      "ParentLeafNameLookupId",
      "AppAuthor",
      "AppEditor",
      "Author",
      "CheckoutUser",
      "ComplianceAssetId",
      "Editor",
      "ID",
      "ParentLeafName",
      "ParentVersionString",
      "_ColorTag",
      "_CopySource",
      "_ExtendedDescription",
  };
  return kNames;
}

SPPropertyMap ParseColumnSchema(const JSONValue& json) {
  SPPropertyMap columns;
  for (const JSONValue& column : GetJsonArray(json, "[value]")) {
    std::string name = JsonText(column, "[name]");
    if (SPSystemFieldNames().contains(name)) continue;
    // Should a name come twice, the later column replaces the earlier one.
    columns[std::move(name)] = ReadColumn(column);
  }
  return columns;
}

SPFieldValueMap ParseListItemFields(const JSONValue& json) {
  SPFieldValueMap values;
  for (const JsonMember& field : GetJsonObjectMembers(json, "[fields]")) {
    if (SPSystemFieldNames().contains(field.name)) continue;
    if (auto text = ValueText(field.value)) values[field.name] = std::move(*text);
  }
  return values;
}

WebResponsePtr<ListIdentity> ParseListIdResponse(const HttpReply& reply) {
  return ParseJsonResponse<ListIdentity>(reply, ReadListId);
}

WebResponsePtr<SPPropertyMap> ParseColumnSchemaResponse(const HttpReply& reply) {
  return ParseJsonResponse<SPPropertyMap>(reply, ParseColumnSchema);
}

WebResponsePtr<SPFieldValueMap> ParseListItemFieldsResponse(const HttpReply& reply) {
  return ParseJsonResponse<SPFieldValueMap>(reply, ParseListItemFields);
}

// Takes the drive from the item or the held metadata if it can, and otherwise looks up the drive
// of the account's library by its address. Only then is the list asked for, and the caller's list
// is left as it was on any failure.
StorageResult SharePointStorageImpl::GetListId(const AuthInfoPtr& auth, const AssetURI& uri,
                                               ListIdentity& list) {
  return host::Protected(Failure, [&] {
    std::string drive_id = DriveForList(auth, uri);
    std::string site_id;
    if (drive_id.empty()) {
      const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(auth);
      if (!account) return Failure;
      site_id = account->site_id;
      const std::string library_url = LibraryUrlOf(account->site_url, UrlTypeOf(auth));
      if (const auto result = FindLibraryDrive(auth, site_id, library_url, drive_id);
          result != Success) {
        return result;
      }
    }
    // The lookup may report success and still have set no drive id, and the request below cannot
    // be built without one.
    if (drive_id.empty()) return Failure;

    const auto reply =
        Get(auth, GetApiBaseUri() + "drives/" + EncodeId(drive_id) + "/list", ParseListIdResponse);
    if (!reply) return Failure;
    if (reply->status != http::kOk) return MapSharePointStatus(reply->status);
    list = reply->payload;
    return Success;
  });
}

StorageResult SharePointStorageImpl::GetColumnSchema(const AuthInfoPtr& auth,
                                                     const ListIdentity& list) {
  return host::Protected(Failure, [&] {
    const SharePointMetadataPtr held = HeldSharePointMetadata(auth);
    if (!held) return Failure;
    // Ids missing from the list are reported as a bad request before anything is sent, which sets
    // this case apart from a failed request.
    if (list.list_id.empty() || list.site_id.empty()) return BadRequest;

    const auto reply = Get(auth,
                           GetApiBaseUri() + "sites/" + EncodeId(list.site_id) + "/lists/" +
                               EncodeId(list.list_id) + "/columns",
                           ParseColumnSchemaResponse);
    if (!reply) return Failure;
    if (reply->status != http::kOk) return MapSharePointStatus(reply->status);
    // The whole map is replaced, and with it any value that was set on a column, as ReadColumn
    // sets none. Values have to be put into the columns after this call, not before it.
    held->properties() = std::move(reply->payload);
    return Success;
  });
}

// Needs both an item id and held metadata, as there would be nowhere to keep the answer; both are
// checked before the request.
StorageResult SharePointStorageImpl::GetCustomMetadata(const AuthInfoPtr& auth,
                                                       const AssetURI& uri) {
  return host::Protected(Failure, [&] {
    const SharePointMetadataPtr held = HeldSharePointMetadata(auth);
    if (uri.GetId().empty() || !held) return Failure;

    const auto reply = Get(auth,
                           GetApiBaseUri() + "drives/" + EncodeId(DriveForList(auth, uri)) +
                               "/items/" + EncodeId(uri.GetId()) + "/listItem?expand=fields",
                           ParseListItemFieldsResponse);
    if (!reply) return Failure;
    if (reply->status != http::kOk) return MapSharePointStatus(reply->status);
    // Replaces the values of an earlier read but leaves the columns' own values alone, and those
    // are what the upload writes.
    held->field_values() = std::move(reply->payload);
    return Success;
  });
}

}  // namespace cirrolink
