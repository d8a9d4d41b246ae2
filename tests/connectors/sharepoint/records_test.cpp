/*
 * Checks how SharePoint's JSON becomes records and how edited records become JSON again, without a
 * host, an account or a request. Literal replies pass through ParseJsonDocument into
 * ReadSharePointItem, ParseColumnSchema or ParseListItemFields. WriteFieldsJsonBody goes the other
 * way, from a column map with its values filled in and the values read before. The remaining tests
 * pin the escaping of strings and the mapping of statuses to results. The tests share no state, so
 * they can run in any order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "connectors/sharepoint/field_upload.h"
#include "connectors/sharepoint/fields.h"
#include "connectors/sharepoint/item_record.h"
#include "connectors/sharepoint/json_body.h"
#include "connectors/sharepoint/sharepoint_status.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Item "C", which has both facets, is a folder under "children" but a file under "value". An entry
// without either facet also depends on its listing: "D-SharePoint" under "children" is no folder,
// while the drive "b!x" under "value" is one. A change to the folder rule therefore has to be
// checked against both kinds of listing.
TEST(SharePointRecordTest, TellsFoldersFromFilesAsEachReplyShowsThem) {
  const SharePointMetaData site = ReadSharePointItem(ParseJsonDocument(R"({
      "id": "example.sharepoint.com,1,2", "webUrl": "https://example.sharepoint.com/sites/Team",
      "children": [
        {"id": "A", "file": {"mimeType": "application/pdf"}, "size": 5368709120},
        {"id": "B", "folder": {"childCount": 0}},
        {"id": "C", "file": {"mimeType": "text/plain"}, "folder": {"childCount": 1}},
        {"id": "D-SharePoint"}],
      "children@odata.nextLink": "https://graph.microsoft.com/v1.0/next"})"));
  EXPECT_TRUE(site.isFolder);
  EXPECT_EQ(site.nextLink, "https://graph.microsoft.com/v1.0/next");
  ASSERT_EQ(site.children.size(), 4);
  EXPECT_FALSE(site.children[0].isFolder);
  // 5368709120 is above the 32-bit limit of 4294967295, so this fails if a size is narrowed on its
  // way into the record.
  EXPECT_EQ(site.children[0].size, 5368709120);
  EXPECT_TRUE(site.children[1].isFolder);
  EXPECT_TRUE(site.children[2].isFolder);
  EXPECT_FALSE(site.children[3].isFolder);

  const SharePointMetaData drives = ReadSharePointItem(ParseJsonDocument(R"({"value": [
      {"id": "b!x", "name": "Documents"},
      {"id": "C", "file": {"mimeType": "text/plain"}, "folder": {"childCount": 1}},
      {"id": "s!y", "size": 1.5}],
      "@odata.nextLink": "https://graph.microsoft.com/v1.0/drives?page=2"})"));
  // The reply around a "value" listing is not itself a folder, unlike the site above, which lists
  // "children".
  EXPECT_FALSE(drives.isFolder);
  EXPECT_EQ(drives.nextLink, "https://graph.microsoft.com/v1.0/drives?page=2");
  ASSERT_EQ(drives.children.size(), 3);
  EXPECT_TRUE(drives.children[0].isFolder);
  EXPECT_FALSE(drives.children[1].isFolder);
  EXPECT_TRUE(drives.children[2].isFolder);
  // A size that is not a whole number counts as 0; 1.5 is not cut down to 1.
  EXPECT_EQ(drives.children[2].size, 0);

  const SharePointMetaData held = ReadSharePointItem(ParseJsonDocument(
      R"({"publication": {"versionId": "3.0", "checkedOutBy": {"user": {"id": "u1"}}}})"));
  EXPECT_EQ(held.publication.checkedOutByUserId, "u1");
  EXPECT_EQ(held.publication.versionId, "3.0");
  // A reply without an id is still read, and the id stays empty instead of the whole record being
  // refused.
  EXPECT_TRUE(held.id.empty());
}

// Listings give a folder's facet its count; delta, search and shared-item replies leave it empty.
TEST(SharePointRecordTest, AFolderFacetMakesAFolderWithOrWithoutItsCount) {
  const std::pair<std::string, bool> kItems[] = {
      {R"({"id":"01A","name":"Plans","folder":{}})", true},
      {R"({"id":"01B","name":"Plans","folder":{"childCount":3}})", true},
      {R"({"id":"01C","name":"plan.pdf","file":{"mimeType":"application/pdf"},"size":5})", false},
  };
  for (const auto& [json, is_folder] : kItems) {
    SCOPED_TRACE(json);
    EXPECT_EQ(ReadSharePointItem(ParseJsonDocument(json)).isFolder, is_folder);
    // Each item is read alone, then inside both kinds of listing, and the answer must be the same
    // all three times.
    for (const std::string& listing :
         {R"({"id":"01P","folder":{},"children":[)" + json + "]}", R"({"value":[)" + json + "]}"}) {
      const SharePointMetaData parent = ReadSharePointItem(ParseJsonDocument(listing));
      ASSERT_EQ(parent.children.size(), 1);
      EXPECT_EQ(parent.children[0].isFolder, is_folder) << listing;
    }
  }
}

TEST(SharePointRecordTest, ReadsColumnsWithoutTheSystemFields) {
  const SPPropertyMap columns = ParseColumnSchema(ParseJsonDocument(R"({"value": [
      {"name": "Title", "displayName": "Title", "required": true,
       "text": {"allowMultipleLines": false, "maxLength": 255, "textType": "richText"}},
      {"name": "Modified", "dateTime": {}},
      {"name": "modified", "dateTime": {"format": "dateOnly"}},
      {"name": "Rate", "number": {"minimum": 3860516611.238682, "maximum": 0, "decimalPlaces": "two"},
       "currency": {"locale": "en-US"}},
      {"name": "Copies", "number": {"minimum": -1.5, "maximum": -3860516611.238682}},
      {"name": "Regions", "choice": {"choices": ["North", 3, "West"], "displayAs": "checkBoxes",
       "allowTextEntry": true}},
      {"name": "Confidential", "boolean": {}, "defaultValue": {"value": true}},
      {"name": "Owner", "personOrGroup": {}, "readOnly": true},
      {"name": "Owner", "displayName": "Later", "personOrGroup": {}}]})"));
  // Nine entries give seven columns: "Modified" is dropped as a system field, and the two "Owner"
  // entries share one key.
  EXPECT_THAT(columns, testing::SizeIs(7));
  EXPECT_FALSE(columns.contains("Modified"));

  const SharePointColumnRecord& title = columns.at("Title");
  EXPECT_EQ(title.type, "text");
  EXPECT_EQ(title.maxLength, 255);
  EXPECT_TRUE(title.required && title.richText && !title.allowMultipleLines);
  // Names are compared with their case, so "modified" is an ordinary column although "Modified" is
  // not.
  EXPECT_EQ(columns.at("modified").dateTimeFormat, "dateOnly");
  EXPECT_EQ(columns.at("modified").type, "datetime");

  const SharePointColumnRecord& rate = columns.at("Rate");
  // "Rate" has a number and a currency facet, and the number decides the type.
  EXPECT_EQ(rate.type, "number");
  // The minimum of 3860516611.238682 is read as no lower bound, and the same figure with a minus
  // sign as the maximum of "Copies" as no upper bound. The maximum of 0 beside it stays a real
  // bound.
  EXPECT_EQ(rate.minimum, std::numeric_limits<double>::lowest());
  EXPECT_EQ(rate.maximum, 0);
  EXPECT_EQ(rate.decimalPlaces, "two");
  EXPECT_EQ(columns.at("Copies").minimum, -1.5);
  EXPECT_EQ(columns.at("Copies").maximum, std::numeric_limits<double>::max());

  // A choice that is not a string keeps its place as an empty text, so the choices after it do not
  // move up.
  EXPECT_THAT(columns.at("Regions").choices, ElementsAre("North", "", "West"));
  EXPECT_EQ(columns.at("Regions").choiceDisplayAs, "checkBoxes");
  // A default of true gets the same spelling, "True", that a boolean field value gets when it is
  // read.
  EXPECT_EQ(columns.at("Confidential").defaultValue, "True");
  EXPECT_EQ(columns.at("Owner").type, "unknown");
  // The later entry replaces the earlier one as a whole: the name is the new one, and readOnly is
  // false again although the first "Owner" set it.
  EXPECT_EQ(columns.at("Owner").displayName, "Later");
  EXPECT_FALSE(columns.at("Owner").readOnly);
}

TEST(SharePointRecordTest, ReadsANumberColumnsBoundsInEachFormOfANumber) {
  constexpr double kLowest = std::numeric_limits<double>::lowest();
  constexpr double kLargest = std::numeric_limits<double>::max();
  const struct {
    const char* bounds;
    double minimum;
    double maximum;
  } kShapes[] = {
      {R"("minimum": 0, "maximum": 100)", 0, 100},
      {R"("minimum": -5, "maximum": 1.5E+2)", -5, 150},
      {R"("minimum": 0.5, "maximum": 99.75)", 0.5, 99.75},
      {R"("minimum": -1.7976931348623157e+308, "maximum": 1.7976931348623157e+308)", kLowest,
       kLargest},
  };
  for (const auto& [bounds, minimum, maximum] : kShapes) {
    SCOPED_TRACE(bounds);
    const SPPropertyMap columns = ParseColumnSchema(ParseJsonDocument(
        std::string(R"({"value": [{"name": "Score", "displayName": "Score", "number": {)") +
        bounds + R"(, "decimalPlaces": "none", "displayAs": "number"}}]})"));
    // Stops here when the column is absent, since at() would throw.
    ASSERT_TRUE(columns.contains("Score"));
    EXPECT_EQ(columns.at("Score").minimum, minimum);
    EXPECT_EQ(columns.at("Score").maximum, maximum);
  }
}

TEST(SharePointRecordTest, ReadsValuesAsTextThatReadsBackTheSame) {
  const SPFieldValueMap values = ParseListItemFields(ParseJsonDocument(R"({"fields": {
      "@odata.etag": "x", "ID": "1", "Title": "Report", "Copies": 3, "Rate": 2.5,
      "Fine": 0.1234567, "Huge": 1e300, "Signed": true, "Regions": ["North", 1, "West"],
      "Empty": [], "Link": {"Url": "https://a", "Description": "d"}, "Bare": {}, "None": null}})"));
  // The etag, "ID", the empty array, the object without a "Url" and the null give no entry. The
  // number inside "Regions" is left out, not kept as an empty piece. "Rate" gets six decimals,
  // while 0.1234567 needs seven and keeps them; 1e300 is written in digits, without an exponent.
  // ElementsAre also fixes the order by name.
  EXPECT_THAT(values, ElementsAre(Pair("Copies", "3"), Pair("Fine", "0.1234567"),
                                  Pair("Huge", testing::StartsWith("1000000000000000052504760")),
                                  Pair("Link", "https://a"), Pair("Rate", "2.500000"),
                                  Pair("Regions", "North;#West"), Pair("Signed", "True"),
                                  Pair("Title", "Report")));
}

TEST(SharePointRecordTest, WritesEditableColumnsAsTheirTypesAsk) {
  const auto column = [](std::string type, std::string value) {
    return SharePointColumnRecord{.value = std::move(value), .type = std::move(type)};
  };
  SPPropertyMap columns = {
      {"Title", column("text", "true")},
      {"Notes", column("Text", "")},
      {"Copies", column("number", "")},
      {"Amount", column("currency", "12.5")},
      {"Signed", column("boolean", "Yes")},
      {"Paid", column("boolean", "")},
      {"Due", column("datetime", "2024-03-01 10:30:00")},
      {"Status", column("choice", "Final")},
      {"Owner", column("unknown", "x")},
      {"Ref", column("text", "x")},
  };
  columns["Regions"] = column("choice", ";#Red;#Blue;#");
  columns["Regions"].choiceDisplayAs = "checkBoxes";
  columns["Ref"].readOnly = true;
  // The values the item had before the edit; "Notes", "Copies" and "Paid" stand for fields the
  // user has emptied since.
  const SPFieldValueMap read = {{"Notes", "old"}, {"Copies", "2"}, {"Paid", "True"}};
  // An emptied text is written as "", an emptied boolean as false, and an emptied number is left
  // out. "Owner" has an unknown type and "Ref" is read-only, so neither is sent. The text "true"
  // stays a quoted string, while "Yes" in a boolean column becomes true. ";#Red;#Blue;#" gives two
  // entries because its empty outer pieces are dropped, and its array comes after the plain
  // fields.
  EXPECT_EQ(WriteFieldsJsonBody(columns, read),
            R"j({"Amount":"12.5","Due":"2024-03-01 10:30:00Z","Notes":"","Paid":false,)j"
            R"j("Regions@odata.type":"Collection(Edm.String)","Signed":true,"Status":"Final",)j"
            R"j("Title":"true","Regions":["Red","Blue"]})j");

  // With nothing to write the body is an empty string, not "{}", so a caller can tell that there
  // is nothing to send.
  EXPECT_EQ(WriteFieldsJsonBody({{"Copies", column("number", "")}}, {}), "");
  SPPropertyMap multi = {{"C", column("choice", "a;#b")}};
  multi["C"].choiceDisplayAs = "checkBoxes";
  EXPECT_EQ(WriteFieldsJsonBody(multi, {}),
            R"j({"C@odata.type":"Collection(Edm.String)","C":["a","b"]})j");
  multi["C"].value = "";
  // Unlike a number, an emptied multiple choice is sent, as an empty array with its type beside
  // it.
  EXPECT_EQ(WriteFieldsJsonBody(multi, {{"C", "a"}}),
            R"j({"C@odata.type":"Collection(Edm.String)","C":[]})j");
}

TEST(SharePointRecordTest, EscapesEveryControlCharacter) {
  // Newline and tab have short escapes, other control characters take the four-digit form, and the
  // bytes of "é" pass through unchanged.
  EXPECT_EQ(EscapeJsonString("a\"b\\c\nd\x01\x1f\t é"), R"(a\"b\\c\nd\u0001\u001f\t é)");
}

TEST(SharePointRecordTest, MapsStatusesToResults) {
  using enum StorageResult;
  // Of the 2xx statuses tried, only 200 is a success. 409 and 411 join 400, and 410 joins 404,
  // while 423 falls back to Failure. 599 still counts as a server error and 600 no longer does.
  // The values from 1500 up lie outside HTTP's range, yet three of them have results of their own.
  const std::pair<http::Status, StorageResult> kCases[] = {
      {200, Success},         {201, Failure},       {204, Failure},
      {304, NotModified},     {400, BadRequest},    {409, BadRequest},
      {411, BadRequest},      {401, Unauthorized},  {403, Forbidden},
      {404, NotFound},        {410, NotFound},      {412, PreconditionFailed},
      {413, TooLarge},        {423, Failure},       {507, InsufficientStorage},
      {599, ServerError},     {600, Failure},       {1500, NoConnection},
      {1800, HostStatus1800}, {2000, EndpointGone}, {-1, Failure},
  };
  for (const auto& [status, result] : kCases) {
    EXPECT_EQ(MapSharePointStatus(status), result) << status;
  }
}

}  // namespace
}  // namespace cirrolink
