/*
 * Checks the JSON parser, the path lookup, the typed getters and the string escaping. Most parser
 * tests turn the resulting tree into a compact outline and compare that, together with whether the
 * text counted as complete. Others push numbers, depth and element counts to their bounds, or read
 * a root array element by element and hold the result against the whole document. The path and
 * getter tests work on trees from the same parser.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "core/json/json_escape.h"
#include "core/json/json_value.h"

namespace cirrolink {
namespace {

// The tree without quotes or escapes. "?" is an unset value, and a double ends in "d".
std::string Outline(const JSONValue& node) {
  // Both loops run for any node: one that is not an array or not an object simply yields nothing
  // there. Each child adds a leading space, and the first is erased afterwards, which does nothing
  // to an empty string.
  std::string children;
  for (const JSONValue& element : GetJsonArray(node, "")) children += " " + Outline(element);
  for (const JsonMember& member : GetJsonObjectMembers(node, "")) {
    children += " " + member.name + ":" + Outline(member.value);
  }
  children.erase(0, 1);

  switch (node.type()) {
    case JsonType::kString:
      return "<" + *node.As<std::string>() + ">";
    case JsonType::kDouble:
      // The "d" keeps a double apart from an integer of the same value, such as 100d from 100.
      return testing::PrintToString(*node.As<double>()) + "d";
    case JsonType::kInteger:
      return std::to_string(*node.As<std::int64_t>());
    case JsonType::kObject:
      return "{" + children + "}";
    case JsonType::kArray:
      return "[" + children + "]";
    case JsonType::kBoolean:
      return *node.As<bool>() ? "true" : "false";
    case JsonType::kNull:
      return "null";
    default:
      return "?";
  }
}

struct ParseCase {
  std::string_view text;
  std::string_view outline;
};

TEST(JsonParser, ReadsWholeTextsLeniently) {
  // Members come out sorted by the bytes of their names, and the first of two equal names wins, so
  // "b" is 1 and not 5. Missing values become unset, and text after the root is ignored. A
  // surrogate pair joins into one character, while a lone half is encoded by itself in three
  // bytes. Digits with a non-negative exponent and no fraction stay integers: 15e1 is 150, but
  // 1.0e2 is the double 100.
  const ParseCase cases[] = {
      {" \t\r\n\v\f[ true , false , null , { } , [ ] ]", "[true false null {} []]"},
      {R"({"b":1,"\u00e9":2,"ab":3,"a":4,"b":5,"B":6})", "{B:6 a:4 ab:3 b:1 \xC3\xA9:2}"},
      {"[1,]", "[1 ?]"},
      {"[,1]", "[? 1]"},
      {R"({"a":,"b":})", "{a:? b:?}"},
      {"[1] [2", "[1]"},
      {"truest", "true"},
      {R"("\"\\\/\b\f\n\r\t")", "<\"\\/\b\f\n\r\t>"},
      {R"("\u0041\u0000\u07FF\u0800")", "<A\xDF\xBF\xE0\xA0\x80>"},
      {R"("\ud83d\uDE00")", "<\xF0\x9F\x98\x80>"},
      {R"("\ud83d\u0021\ude00")", "<\xED\xA0\xBD!\xED\xB8\x80>"},
      {"\"\xFF\"", "<\xFF>"},
      {"[0,-0,15,15e1,5E+3,0.5,-1.5,15e-1,1.0e2]", "[0 0 15 150 5000 0.5d -1.5d 1.5d 100d]"},
      {"[9223372036854775807,-9223372036854775808]", "[9223372036854775807 -9223372036854775808]"},
      {"0e99999999999999999999", "0"},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(Outline(ParseJsonDocument(c.text)), c.outline) << c.text;
    EXPECT_TRUE(IsCompleteJson(c.text)) << c.text;
  }
}

TEST(JsonParser, KeepsWhatWasCompleteBeforeABreak) {
  // A container still open at the break is dropped from its parent, but the root keeps its
  // finished children: "entries" goes and "total" stays. A trailing comma breaks an object,
  // whereas "[1,]" in the test above is whole. Text that ends after the comma, "[1,", adds no
  // unset element.
  const ParseCase cases[] = {
      {"", "?"},
      {"  ", "?"},
      {"<html>", "?"},
      {R"({"total":2,"entries":[{"id":1},{"id")", "{total:2}"},
      {R"({"b":1,"a":2,})", "{a:2 b:1}"},
      {R"([1,{"a":1,},2])", "[1]"},
      {R"({"a" 1})", "{}"},
      {"[1 2]", "[1]"},
      {"[1,", "[1]"},
      {"[1,tru]", "[1]"},
      {"[012]", "[]"},
      {"[.5]", "[]"},
      {"[-]", "[]"},
      {"[1.]", "[]"},
      {"[1e+]", "[]"},
      {"[\"\x1F\"]", "[]"},
      {R"(["\x"])", "[]"},
      {R"(["\u12G4"])", "[]"},
      {R"(["\u-123"])", "[]"},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(Outline(ParseJsonDocument(c.text)), c.outline) << c.text;
    EXPECT_FALSE(IsCompleteJson(c.text)) << c.text;
  }
}

TEST(JsonParser, NoCutOfATextPassesForWhole) {
  // The root has to be an object or array here, as a shortened number could still be a complete
  // one.
  const std::string_view text = R"({"a":[-1.5e+3,true,null,"\ud83d\ude00\n"],"b":{"c":false}})";
  for (std::size_t length = 0; length <= text.size(); ++length) {
    // A block of just that size, so that the sanitizer sees a read past the end.
    const std::vector<char> cut(text.begin(), text.begin() + length);
    EXPECT_EQ(IsCompleteJson({cut.data(), length}), length == text.size()) << length;
  }
}

TEST(JsonParser, NumbersBeyondTheirRangeNeverOverflow) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  // A number too large for 64 bits becomes a double, and one too large for a double stops at the
  // largest finite value instead of infinity. Some exponents do not fit an integer either, so
  // reading them must not wrap: "0.1e99999999999999999999" would otherwise give an arbitrary
  // result. Numbers too small become 0.
  const std::pair<std::string, double> cases[] = {
      {"9223372036854775808", 9223372036854775808.0},
      {"-123456789012345678901234", -123456789012345678901234.0},
      {"1e19", 1e19},
      {"-1e999", -kLargest},
      {"0.1e99999999999999999999", kLargest},
      {"1" + std::string(400, '0') + "e-1", kLargest},
      {"1e-99999999999999999999", 0},
      {"0." + std::string(400, '0') + "1e1", 0},
  };
  for (const auto& [text, expected] : cases) {
    // Starts at a value that no case expects, so a getter that wrote nothing would be noticed,
    // also where 0 is expected.
    double value = 1;
    EXPECT_TRUE(GetJsonDouble(ParseJsonDocument(text), "", value)) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(JsonParser, BreaksBeyondTheDepthLimit) {
  const auto arrays = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(IsCompleteJson(arrays(256)));
  EXPECT_FALSE(IsCompleteJson(arrays(257)));

  // Opens far more objects than the limit allows and closes none. Parsing has to stop at the limit
  // rather than recurse through all of them, and the member finished earlier must survive.
  std::string objects = R"({"first":1,)";
  for (int i = 0; i < 100'000; ++i) objects += R"("a":{)";
  EXPECT_EQ(Outline(ParseJsonDocument(objects)), "{first:1}");
}

// However few bytes its values take, a document holds no more of them, nor of elements of arrays,
// than the bounds allow: one that holds more breaks there. Read element by element, each element
// of the root has bounds of its own.
TEST(JsonParser, BreaksBeyondTheBoundsOfValuesAndElements) {
  // `count` times `each`, between commas.
  const auto row = [](std::int64_t count, std::string_view each) {
    std::string text;
    for (std::int64_t i = 0; i < count; ++i) text.append(i ? "," : "").append(each);
    return text;
  };
  // The root is a value too.
  const auto members = [&](std::int64_t count) { return "{" + row(count, R"("a":0)") + "}"; };
  const auto elements = [&](std::int64_t count) { return "[" + row(count, "0") + "]"; };
  // The two inner arrays are elements of the outer one, so half - 1 in each gives 2 * half in
  // total, which is within the bound. With half in each, the total is 2 * half + 2, which is over
  // it even if the maximum is odd.
  const std::int64_t half = kMaxJsonElements / 2;
  struct Case {
    std::string text;
    bool whole;
  };
  const Case cases[] = {
      {members(kMaxJsonValues - 1), true},
      {members(kMaxJsonValues), false},
      {elements(kMaxJsonElements), true},
      {elements(kMaxJsonElements + 1), false},
      // The elements of every array count together.
      {"[" + elements(half - 1) + "," + elements(half - 1) + "]", true},
      {"[" + elements(half) + "," + elements(half) + "]", false},
  };
  for (const Case& c : cases) {
    // The texts are huge, so the trace shows the first 20 characters and the size.
    SCOPED_TRACE(c.text.substr(0, 20) + "… of " + std::to_string(c.text.size()) + " bytes");
    EXPECT_EQ(IsCompleteJson(c.text), c.whole);
  }
  // What was complete by then stays.
  EXPECT_EQ(GetJsonArray(ParseJsonDocument(elements(kMaxJsonElements + 1)), "").size(),
            kMaxJsonElements);

  std::int64_t handed_over = 0;
  // The three inner arrays together hold far more elements than one document may, but they are
  // read as separate root elements. Each must arrive set, followed by the half row of sevens,
  // which gives 3 + half calls.
  ForEachJsonElement("[" + row(3, elements(kMaxJsonElements - 1)) + "," + row(half, "7") + "]",
                     [&](JSONValue&& element) {
                       ++handed_over;
                       EXPECT_NE(element.type(), JsonType::kUnset);
                     });
  EXPECT_EQ(handed_over, 3 + half);
}

TEST(JsonParser, TheFirstOfEqualNamesWinsInAHugeObject) {
  constexpr int kNames = 50'000;
  std::string text = "{";
  // Counts down from 99,999, so each name appears first with true, while i is at least kNames, and
  // again with false 50,000 members later. A single false in the result means that a later
  // duplicate won.
  for (int i = 2 * kNames - 1; i >= 0; --i) {
    text += '"' + std::to_string(i % kNames) + "\":" + (i >= kNames ? "true" : "false");
    text += i > 0 ? ',' : '}';
  }
  const JSONValue root = ParseJsonDocument(text);
  const auto members = GetJsonObjectMembers(root, "");
  EXPECT_EQ(members.size(), kNames);
  EXPECT_TRUE(
      std::ranges::all_of(members, [](const auto& m) { return Outline(m.value) == "true"; }));
}

// Read one by one, the elements of the root are those that the whole document holds, also where
// the text breaks or nests too deeply; and the reading tells whether it was a whole array.
TEST(JsonParser, ElementByElementReadsWhatTheWholeDocumentHolds) {
  // One level deeper than the limit, so the text breaks even though its brackets balance.
  const std::string deep = std::string(257, '[') + std::string(257, ']');
  const std::string_view texts[] = {
      " [ true , false , null , { } , [ ] ]",
      R"([{"b":1,"a":2,"b":3},"x",[1,[2]]])",
      "[1,]",
      "[,1]",
      R"([1,{"a":1,},2])",
      R"([{"Uri":"a"},{"Uri")",
      "[1 2]",
      "[1] [2",
      R"({"a":[1]})",
      "7",
      "",
      deep,
  };
  for (const std::string_view text : texts) {
    const JSONValue document = ParseJsonDocument(text);
    std::string whole;
    for (const JSONValue& element : GetJsonArray(document, "")) {
      whole += Outline(element) + " ";
    }
    std::string one_by_one;
    const bool whole_array = ForEachJsonElement(
        text, [&](JSONValue&& element) { one_by_one += Outline(element) + " "; });
    EXPECT_EQ(one_by_one, whole) << text;
    // Two conditions make the result true: a root that was read to its end and is an array. "[1]
    // [2" qualifies, since text after the root does not count, but "7" and the object do not.
    EXPECT_EQ(whole_array, IsCompleteJson(text) && GetJsonType(document, "") == JsonType::kArray)
        << text;
  }
}

TEST(JsonPaths, NameOneNodeOrNothing) {
  const JSONValue root = ParseJsonDocument(R"({"list":[{"id":7},8],"0":1,"a[b":2,"":3})");
  // Text outside the brackets is skipped, but a path needs at least one complete pair to name a
  // member. On an array, empty brackets mean the first element and "01" means 1; on an object, the
  // same brackets are a name, so "[0]" and "[]" find the members "0" and "". A name ends at the
  // first "]", which is why "[a[b]" works. The index 18446744073709551616 is 2^64 and must not
  // wrap round to 0.
  const ParseCase cases[] = {
      {"[list][0][id]", "7"}, {"[list][][id]", "7"},
      {"x[list].[01]", "8"},  {"[0]", "1"},
      {"[a[b]", "2"},         {"[]", "3"},
      {"[list][2]", "none"},  {"[list][-0]", "none"},
      {"[list][1x]", "none"}, {"[lis]", "none"},
      {"[0][0]", "none"},     {"[list", "none"},
      {"list", "none"},       {"[list][18446744073709551616]", "none"},
  };
  for (const ParseCase& c : cases) {
    const JSONValue* found = FindJsonValue(root, c.text);
    EXPECT_EQ(found ? Outline(*found) : "none", c.outline) << c.text;
  }
}

TEST(JsonGetters, ConvertOnlyBetweenFormsOfANumberAndLeaveTheirOutputAloneOnAMiss) {
  // "e" is written with a fraction but its value is whole, so it can be read as an integer. "big"
  // and "low" lie just outside the signed 64-bit range, where a plain conversion would be
  // undefined.
  const JSONValue root = ParseJsonDocument(
      R"({"i":1,"d":1.5,"s":"true","b":true,"e":5.36870912E+9,"big":1e19,"low":-9.3e18})");
  std::int64_t integer = -1;
  double real = -1;
  std::string text = "kept";
  bool flag = false;

  // The chain stops at the first getter that succeeds, so a false result proves that all of them
  // ran and missed. The outputs are then compared with their starting values.
  EXPECT_FALSE(GetJsonInteger(root, "[d]", integer) || GetJsonInteger(root, "[big]", integer) ||
               GetJsonInteger(root, "[low]", integer) || GetJsonInteger(root, "[s]", integer) ||
               GetJsonDouble(root, "[s]", real) || GetJsonString(root, "[b]", text) ||
               GetJsonBoolean(root, "[s]", flag));
  EXPECT_THAT(std::tie(integer, real, text, flag), testing::FieldsAre(-1, -1, "kept", false));
  EXPECT_EQ(JsonText(root, "[i]"), "");
  EXPECT_EQ(GetJsonType(root, "[missing]"), JsonType::kUnset);

  EXPECT_TRUE(GetJsonInteger(root, "[i]", integer) && GetJsonDouble(root, "[d]", real) &&
              GetJsonString(root, "[s]", text) && GetJsonBoolean(root, "[b]", flag));
  EXPECT_THAT(std::tie(integer, real, text, flag), testing::FieldsAre(1, 1.5, "true", true));

  // Conversion goes both ways where nothing is lost: a whole double into an integer, and the
  // integer 1 into 1.0.
  EXPECT_TRUE(GetJsonInteger(root, "[e]", integer) && GetJsonDouble(root, "[i]", real));
  EXPECT_THAT(std::tie(integer, real), testing::FieldsAre(5'368'709'120, 1.0));
}

TEST(JsonEscape, EscapesQuotesAndControlsOnly) {
  EXPECT_EQ(EscapeJsonStringBasic("\"\\\b\f\n\r\t\x1B/\xC3\xA9"), R"(\"\\\b\f\n\r\t\u001b/é)");

  std::string every_byte;
  // Bytes from 0x80 up are not valid UTF-8 in this order, yet the escaper and the parser must both
  // hand them through unaltered. The zero byte is left out.
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  EXPECT_EQ(JsonText(ParseJsonDocument('"' + EscapeJsonStringBasic(every_byte) + '"'), ""),
            every_byte);
}

}  // namespace
}  // namespace cirrolink
