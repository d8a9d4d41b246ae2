/*
 * Presents a document library as a list with columns and an item of field values for each file.
 * Column definitions and values are stored as JSON text: Columns and FieldsJson parse it, and
 * PatchFields writes it back. PatchFields sends each change through AsStored, which picks a
 * converter by the facet that the column has, and hands the drive the complete new set in one
 * call.
 */
#include "standin/services/microsoft/lists.h"

#include <algorithm>
#include <chrono>
#include <locale>
#include <sstream>

#include "standin/services/json.h"

namespace standin::microsoft {
namespace {

constexpr std::string_view kTypeSuffix = "@odata.type";

void RequireLibrary(const Drive& drive) {
  Require(drive.info().kind == Drive::Kind::kLibrary, NotFound());
}

Json Columns(const Drive& library) {
  RequireLibrary(library);
  Json columns = Json::array();
  for (const std::string& definition : library.columns()) {
    // The id comes from the column's position. Columns are only ever appended, so a column keeps
    // its id from one call to the next.
    Json column = {{"id", http::ToLower(Guid(0xC0100000, columns.size()))},
                   {"description", ""},
                   {"hidden", false},
                   {"readOnly", false},
                   {"required", false},
                   {"indexed", false},
                   {"enforceUniqueValues", false}};
    // Merged last, so that a definition overrides the defaults: one with "hidden": true stays
    // hidden.
    column.update(Json::parse(definition));
    columns.push_back(column);
  }
  return columns;
}

Json FieldsJson(const Drive& library, const Item& file, const User& user) {
  Json json = {{"@odata.etag", library.ETag(file)},
               {"id", std::to_string(file.serial)},
               {"ContentType", file.is_folder() ? "Folder" : "Document"},
               {"FileLeafRef", file.name},
               {"Modified", FormatTime(std::chrono::floor<std::chrono::seconds>(file.modified))},
               {"EditorLookupId", "6"}};
  // Comes after the built-in members, so a stored field of the same name replaces them. The values
  // are those this user sees, which during a check-out may differ from another's.
  for (const auto& [name, value] : library.SeenBy(file, user).fields) {
    json[name] = Json::parse(value);
  }
  return json;
}

// Each of the following answers the value as it is stored, or nothing when it does not suit.

std::optional<Json> AsText(const Json& value, const Json& facet) {
  if (!value.is_string()) return std::nullopt;
  // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9
  // and counts once.
  const auto characters = std::ranges::count_if(value.get_ref<const std::string&>(),
                                                [](char byte) { return (byte & 0xC0) != 0x80; });
  if (facet.contains("maxLength") && facet["maxLength"] < characters) return std::nullopt;
  return value;
}

std::optional<Json> AsNumber(const Json& value, const Json& facet) {
  // Takes a number or its text, so 12.5 and "12.5" are equal here. Other JSON types go through
  // their dump and fail to read as a number.
  std::istringstream text(value.is_string() ? value.get<std::string>() : value.dump());
  // Keeps "." as the decimal mark whatever the global locale is.
  text.imbue(std::locale::classic());
  double number = 0;
  // The number must reach the very end of the text: "12abc" and "12 " are refused, and so is an
  // empty string.
  if (!(text >> number) || !text.eof()) return std::nullopt;
  // A missing limit defaults to the number itself, which makes its comparison false.
  if (number < facet.value("minimum", number) || number > facet.value("maximum", number)) {
    return std::nullopt;
  }
  return number;
}

// "2024-03-01T10:30:00Z", also with a blank for the "T".
std::optional<Json> AsDateTime(const Json& value) {
  using namespace std::chrono;
  std::string text = value.is_string() ? value.get<std::string>() : "";
  if (text.size() != 20) return std::nullopt;
  if (text[10] == ' ') text[10] = 'T';
  const auto at = [&](std::size_t start, std::size_t length) {
    return static_cast<int>(ParseCount(text.substr(start, length)).value_or(0));
  };
  // A day past the month's end runs over into the next: 2024-02-30 becomes March 1, which no
  // longer matches the text given. Parts that do not parse count as 0.
  const sys_days date = year(at(0, 4)) / at(5, 2) / at(8, 2);
  // Anything malformed or out of range reads back as another text.
  const sys_seconds time = date + hours(at(11, 2)) + minutes(at(14, 2)) + seconds(at(17, 2));
  if (FormatTime(time) != text) return std::nullopt;
  return text;
}

std::optional<Json> AsChoice(const Json& value, const Json& facet, bool is_collection) {
  const Json& choices = facet.at("choices");
  // With "allowTextEntry" any string will do; otherwise it must be one of the choices.
  const auto is_allowed = [&](const Json& choice) {
    return choice.is_string() && (facet.value("allowTextEntry", false) ||
                                  std::count(choices.begin(), choices.end(), choice) > 0);
  };
  // Check boxes need an array that the request also declared as a collection. Other choices take a
  // single string, and there "" passes as well, for PatchFields to clear the field.
  const bool suits =
      facet.value("displayAs", "") == "checkBoxes"
          ? is_collection && value.is_array() && std::all_of(value.begin(), value.end(), is_allowed)
          : value == "" || is_allowed(value);
  return suits ? std::optional<Json>(std::in_place, value) : std::nullopt;
}

std::optional<Json> AsStored(const Json& value, const Json& column, bool is_collection) {
  // Columns gives each column a "readOnly", and this lookup relies on that: on a const object the
  // key must exist.
  if (column["readOnly"] == true) return std::nullopt;
  // Null suits any writable column, whatever its type, because PatchFields takes it as a request
  // to clear the field.
  if (value.is_null()) return value;
  if (column.contains("text")) return AsText(value, column["text"]);
  if (column.contains("number")) return AsNumber(value, column["number"]);
  if (column.contains("currency")) return AsNumber(value, column["currency"]);
  if (column.contains("dateTime")) return AsDateTime(value);
  if (column.contains("choice")) return AsChoice(value, column["choice"], is_collection);
  if (column.contains("boolean") && value.is_boolean()) return value;
  return std::nullopt;
}

}  // namespace

http::Reply ListReply(int status, const Drive& library) {
  RequireLibrary(library);
  return JsonReply(status, {{"id", library.list_id()},
                            {"name", library.info().name},
                            {"displayName", library.info().name},
                            {"webUrl", library.info().web_url},
                            {"parentReference", {{"siteId", library.info().site_id}}},
                            {"list", {{"template", "documentLibrary"}, {"hidden", false}}}});
}

// Leaves hidden columns out of the listing, yet PatchFields still accepts them, since it works
// from the full set.
http::Reply ColumnsReply(const Drive& library) {
  Json visible = Json::array();
  for (const Json& column : Columns(library)) {
    if (column["hidden"] == false) visible.push_back(column);
  }
  return JsonReply(200, {{"value", visible}});
}

http::Reply ListItemReply(const ApiRequest& request, const Drive& library, const Item& file) {
  RequireLibrary(library);
  Json json = {{"id", std::to_string(file.serial)}, {"eTag", library.ETag(file)}};
  if (!request.Option("expand", {"fields"}).empty()) {
    json["fields"] = FieldsJson(library, file, request.user());
  }
  return JsonReply(200, json);
}

http::Reply PatchFields(const ApiRequest& request, Drive& library, Item& file) {
  // Doubles as the check that the drive is a library, before anything else is looked at.
  const Json columns = Columns(library);
  library.RequireWritable(file, request.user());
  const Json changes = ReadJson(request.call);
  Require(changes.is_object(), Invalid("The body is not a JSON object."));

  // A copy, which starts from what the user now sees: fields that the body does not name keep
  // their values, and one bad value refuses the request with nothing stored.
  Drive::Fields fields = library.SeenBy(file, request.user()).fields;
  for (const auto& change : changes.items()) {
    const std::string& name = change.key();
    if (name.ends_with(kTypeSuffix)) continue;
    const auto column = std::find_if(columns.begin(), columns.end(),
                                     [&](const Json& each) { return each.at("name") == name; });
    Require(column != columns.end(), Invalid("The field " + name + " is not recognized."));
    const bool is_collection =
        changes.value(name + std::string(kTypeSuffix), "") == "Collection(Edm.String)";
    const auto value = AsStored(change.value(), *column, is_collection);
    if (!value) throw Invalid("The value does not suit the field " + name + ".");
    // Json's empty() is true for null and for an array without elements but false for "", hence
    // the second test.
    if (value->empty() || *value == "") {
      fields.erase(name);
    } else {
      // Kept as JSON text, quotes included, so that FieldsJson can parse it back to the same type.
      fields[name] = value->dump();
    }
  }
  library.SetFields(file, fields);
  return JsonReply(200, FieldsJson(library, file, request.user()));
}

}  // namespace standin::microsoft
