/*
 * Checks the index of cached copies in memory and in its JSON form. Entries are kept from the most
 * to the least recently used: Add and Touch put an entry at the front, and Evict takes from the
 * back. Add and Evict hand the names of files that the index no longer holds to a list of the
 * caller's, and total_size() has to follow each change. Parse gives no value for a text that is
 * not a whole array, but merely leaves out unusable entries of one that is.
 */
#include "filesystem/cache/cache_index.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace cirrolink {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

// The size is text, as in the file; the default of "10" makes totals easy to follow.
CacheEntry Entry(std::string uri, std::string file, std::string size = "10") {
  return {.fileNameOnDisc = std::move(file), .Uri = std::move(uri), .Size = std::move(size)};
}

std::vector<std::string> UrisOf(const CacheIndex& index) {
  std::vector<std::string> uris;
  for (const CacheEntry& entry : index.entries()) uris.push_back(entry.Uri);
  return uris;
}

TEST(CacheIndex, WhatIsWrittenIsReadBackAsItWas) {
  // Mixes what JSON must escape (quote, backslash, control characters with and without a short
  // form) with text of several bytes per character. The ^ also ends the escape \x1f, which would
  // take in a hex digit that followed it.
  const std::string awkward = "q\"b\\s/ \b\t\n\f\r \x01\x1f^ é 報";
  CacheIndex index;
  CacheIndex::FileNames discarded;
  index.Add({.fileNameOnDisc = "f1",
             .Uri = "/file/0/1/" + awkward + "/",
             .Size = "7",
             .Rev = awkward,
             .tarvelloVersion = "25.1",
             .timeStamp = "480000"},
            discarded);
  index.Add(Entry("/file/0/2/b.pdf/", "f2"), discarded);

  const std::string text = index.Serialize();
  for (const char c : text) {
    // The cast matters where char is signed: the bytes of é and 報 would be negative there and fail
    // the comparison.
    EXPECT_GE(static_cast<unsigned char>(c), ' ') << "a raw control character loses what follows";
  }
  const CacheIndex read = CacheIndex::Parse(text).value();
  EXPECT_THAT(read.entries(), testing::ElementsAreArray(index.entries()));
  // 7 for the first entry and 10, the default of Entry(), for the second.
  EXPECT_EQ(read.total_size(), 17);
  EXPECT_EQ(read.Serialize(), text);
  EXPECT_EQ(UrisOf(read).front(), "/file/0/2/b.pdf/") << "the most recently used comes first";
}

TEST(CacheIndex, TheFileIsWrittenAsOtherReadersExpect) {
  CacheIndex index;
  CacheIndex::FileNames discarded;
  index.Add({.fileNameOnDisc = "f", .Uri = "/u", .Size = "1", .Rev = "r"}, discarded);
  // Members are written in byte order of their names, capitals first, and a slash is escaped as
  // "\/". The version and time stamp that were not given appear with their defaults.
  EXPECT_EQ(index.Serialize(), R"([{"Rev":"r","Size":"1","Uri":"\/u","fileNameOnDisc":"f",)"
                               R"("tarvelloVersion":"0","timeStamp":"425839"}])");
}

// Where a copy came from is written only for the host's copies: an index of the module's own is
// written as it always was, and one written before reads as the module's own.
TEST(CacheIndex, TheHostsCopiesAreMarkedAndOthersReadAsBefore) {
  CacheIndex index;
  CacheIndex::FileNames discarded;
  index.Add({.fileNameOnDisc = "f", .Uri = "/u", .Size = "1", .Rev = "r", .origin = kFromHost},
            discarded);
  const std::string text = index.Serialize();
  // The mark takes its place in the sorted order, between "fileNameOnDisc" and "tarvelloVersion".
  EXPECT_EQ(text, R"([{"Rev":"r","Size":"1","Uri":"\/u","fileNameOnDisc":"f","origin":"host",)"
                  R"("tarvelloVersion":"0","timeStamp":"425839"}])");
  EXPECT_EQ(CacheIndex::Parse(text).value().entries().front().origin, kFromHost);

  const CacheIndex before =
      CacheIndex::Parse(
          R"([{"Rev":"r","Size":"1","Uri":"\/u","fileNameOnDisc":"f","tarvelloVersion":"0"}])")
          .value();
  ASSERT_EQ(before.entries().size(), 1u);
  EXPECT_EQ(before.entries().front().origin, "");
  // Writing such an index again must not add the member, not even as an empty one.
  EXPECT_EQ(before.Serialize().find("origin"), std::string::npos);
}

// What a damaged or hostile index keeps of its entries. One that is no whole array, such as one
// that breaks off, could not be read: nothing, where its lost entries would pass for none.
TEST(CacheIndex, ADamagedIndexCostsOnlyItsDamagedEntries) {
  using Uris = std::vector<std::string>;
  // No value means that the index could not be read, while an empty list means that it was read
  // and had no usable entry. Text behind the closing bracket is ignored. A file name is dropped if
  // it could lead out of the folder or is not a plain name: with a slash, backslash or colon, dots
  // alone, empty, or a device name such as "nul". A name that is not a string is not converted.
  const struct {
    const char* text;
    std::optional<Uris> uris;
  } kCases[] = {
      {"", std::nullopt},
      {"{}", std::nullopt},
      {"not json", std::nullopt},
      {"[", std::nullopt},
      {R"([1, "two", null, [], {}])", Uris()},
      {R"([{"Uri":"a","fileNameOnDisc":"f1","Size":"3"},{"Uri":"b","fileNameOnDisc":"f2")",
       std::nullopt},
      {R"([{"Uri":"a","fileNameOnDisc":"f1","Size":"3"},)", std::nullopt},
      {R"([{"Uri":"a","fileNameOnDisc":"f1","Size":"3"}] and more)", Uris{"a"}},
      {R"([{"Uri":"a","fileNameOnDisc":"f1"},{"Uri":"a","fileNameOnDisc":"f2"}])", Uris{"a"}},
      {R"([{"Uri":"a","fileNameOnDisc":"../outside"},{"Uri":"b","fileNameOnDisc":".."},)"
       R"({"Uri":"c","fileNameOnDisc":"."},{"Uri":"d","fileNameOnDisc":"x\/y"},)"
       R"({"Uri":"e","fileNameOnDisc":"x\\y"},{"Uri":"f","fileNameOnDisc":"C:x"},)"
       R"({"Uri":"g","fileNameOnDisc":""},{"Uri":"h","fileNameOnDisc":"nul"},)"
       R"({"Uri":"i","fileNameOnDisc":"ok"}])",
       Uris{"i"}},
      {R"([{"Uri":"a","fileNameOnDisc":7},{"Uri":"b","fileNameOnDisc":["f"]}])", Uris()},
  };
  for (const auto& each : kCases) {
    SCOPED_TRACE(each.text);
    const std::optional<CacheIndex> index = CacheIndex::Parse(each.text);
    EXPECT_EQ(index ? std::optional(UrisOf(*index)) : std::nullopt, each.uris);
  }
}

TEST(CacheIndex, MissingAndMistypedMembersTakeTheirDefaults) {
  // The number 12 is not taken as a size, because only strings count, and null is treated like a
  // missing member. In the second entry both members are strings whose values are out of range, so
  // the text is accepted and size() and hour() clamp it.
  const CacheIndex index =
      CacheIndex::Parse(
          R"([{"Uri":"a","fileNameOnDisc":"f","Size":12,"Rev":null},)"
          R"({"Uri":"b","fileNameOnDisc":"g","Size":"99999999999999","timeStamp":"-7"}])")
          .value();
  ASSERT_EQ(index.entries().size(), 2u);
  const CacheEntry& first = index.entries().front();
  EXPECT_EQ(first.Size, "");
  EXPECT_EQ(first.Rev, "");
  EXPECT_EQ(first.tarvelloVersion, "0");
  EXPECT_EQ(first.timeStamp, "425839");
  const CacheEntry& second = index.entries().back();
  EXPECT_EQ(second.size(), 0x7FFFFFFF) << "no sum of sizes can overflow";
  EXPECT_EQ(second.hour(), 0);
  // The empty size of the first entry counts as 0, so the total is just the clamped size of the
  // second.
  EXPECT_EQ(index.total_size(), 0x7FFFFFFF);
}

TEST(CacheIndex, EveryElementOfALongIndexIsRead) {
  std::string text = "[";
  // Runs up to and including 100000, which makes 100001 elements; finding the last one shows that
  // the end was not cut off.
  for (int i = 0; i <= 100000; ++i) {
    text += (i ? "," : "") + std::string(R"({"Uri":")") + std::to_string(i) +
            R"(","fileNameOnDisc":"f)" + std::to_string(i) + R"("})";
  }
  text += "]";
  const CacheIndex index = CacheIndex::Parse(text).value();
  ASSERT_EQ(index.entries().size(), 100001u);
  EXPECT_NE(index.Find("100000"), nullptr);
}

// The first entry of a URI is the one that the index names; the others are no part of it, nor of
// its size.
TEST(CacheIndex, AUriThatComesAgainKeepsItsFirstEntry) {
  const CacheIndex index = CacheIndex::Parse(R"([{"Uri":"a","fileNameOnDisc":"f1","Size":"3"},)"
                                             R"({"Uri":"b","fileNameOnDisc":"f2","Size":"5"},)"
                                             R"({"Uri":"a","fileNameOnDisc":"f3","Size":"7"}])")
                               .value();
  EXPECT_THAT(UrisOf(index), ElementsAre("a", "b"));
  EXPECT_EQ(index.Find("a")->fileNameOnDisc, "f1");
  // 3 + 5; the 7 of the repeated "a" is not counted.
  EXPECT_EQ(index.total_size(), 8);
}

TEST(CacheIndex, ANewCopyOfAnItemReplacesItsOldOne) {
  CacheIndex index;
  CacheIndex::FileNames discarded;
  index.Add(Entry("a", "old", "100"), discarded);
  index.Add(Entry("b", "other", "5"), discarded);
  // The old size leaves the total before the new one counts: 100 + 5 - 100 + 30 = 35. The entry
  // also moves to the front, and the replaced file's name goes to `discarded`, as no entry names
  // that file any more.
  index.Add(Entry("a", "new", "30"), discarded);

  EXPECT_THAT(discarded, ElementsAre("old"));
  EXPECT_THAT(UrisOf(index), ElementsAre("a", "b"));
  EXPECT_EQ(index.total_size(), 35);
  EXPECT_EQ(index.Find("a")->fileNameOnDisc, "new");
}

TEST(CacheIndex, EvictionTakesTheLeastRecentlyUsedFirst) {
  CacheIndex index;
  CacheIndex::FileNames discarded;
  for (const char* uri : {"a", "b", "c", "d"})
    index.Add(Entry(uri, std::string("f") + uri), discarded);
  // Touching "a", the oldest, changes the order from d, c, b, a to a, d, c, b, so "b" is now first
  // to go.
  ASSERT_NE(index.Touch("a"), nullptr);

  // The total falls from 40 to 30 with "fb" and to 20 with "fc". Eviction stops there, as a total
  // equal to the limit is allowed.
  index.Evict(20, discarded);
  EXPECT_THAT(discarded, ElementsAre("fb", "fc"));
  EXPECT_THAT(UrisOf(index), ElementsAre("a", "d"));
  EXPECT_EQ(index.total_size(), 20);

  // A limit of 0 empties the index, and the total must return to 0 with it.
  index.Evict(0, discarded);
  EXPECT_THAT(index.entries(), IsEmpty());
  EXPECT_EQ(index.total_size(), 0);
}

}  // namespace
}  // namespace cirrolink
