#include "host/application.h"
#include "host/cabinet.h"
#include "host/memory.h"
#include "host/protected.h"
#include "host/text.h"
#include "tests/support/host_test.h"

namespace cirrolink::host {
namespace {

using HostValuesTest = StartedHostTest;

TEST_F(HostValuesTest, AnOwnerReleasesItsHandleExactlyOnce) {
  const std::size_t before = host().texts().live();
  Text first = MakeText("first");
  Text second = MakeText("second");
  // The move must release the text held before and take over the other: two live texts become one.
  second = std::move(first);
  EXPECT_EQ(host().texts().live(), before + 1);

  Text& same = second;
  // A move onto itself, which would lose the text if the owner released its handle before taking
  // the new one.
  second = std::move(same);
  EXPECT_EQ(second.ToUtf8(), "first");

  // Release hands the handle over without freeing it, so exactly one owner remains.
  const Text heir(second.Release());
  EXPECT_FALSE(second);
  EXPECT_EQ(heir.ToUtf8(), "first");
}

TEST_F(HostValuesTest, ATextReadsTheSameInBothEncodings) {
  // The last character takes two units in UTF-16 and four bytes in UTF-8, so the conversion has to
  // handle surrogate pairs.
  const Text text = MakeText("aé日😀");
  EXPECT_EQ(text.ToUtf16(), u"aé日😀");
  text.Assign(u"%s 😀 %s");
  // The replacement contains the very text searched for. Both places change once, and the inserted
  // part is not searched again.
  text.Replace("%s", "é%s");
  EXPECT_EQ(text.ToUtf8(), "é%s 😀 é%s");
}

TEST_F(HostValuesTest, ABlockIsZeroedAndItsSizeNeverWrapsRound) {
  EXPECT_EQ(std::string(HostCallocChecked(3, 2).get(), 6), std::string(6, '\0'));
  // The product is 0x100010000, which 32 bits would cut to 0x10000, a far smaller block than asked
  // for.
  EXPECT_EQ(HostCallocChecked(0x10000, 0x10001), nullptr);

  host().faults().Fail("Allocate");
  EXPECT_EQ(HostStrDup("text"), nullptr);
  EXPECT_EQ(Attempt([] { HostCallocOrRaise(1, 1); }), velmora::kErrorNoMemory);
}

TEST_F(HostValuesTest, ADeepCopyMergesCabinetsAndLeavesOutPointersAndNulls) {
  // One entry of each kind to copy, some at the edge of their range: a number with only bit 63
  // set, and a binary with a zero byte inside.
  const standin::Cabinet plain = {
      {"bool", true},
      {"integer", -5},
      {"double", 0.5},
      {"number32", std::uint32_t{0xFFFFFFFF}},
      {"int64", -(std::int64_t{1} << 40)},
      {"number64", std::uint64_t{1} << 63},
      {"string", "s"},
      {"text", standin::Text{"t"}},
      {"binary", standin::Binary{{"a\0b", 3}}},
  };
  const Cabinet source(host().cabinets().Add({
      {"merged", plain},
      {"replaced", plain},
      {"pointer", standin::Pointer{"Test", this}},
      {"null", standin::Null()},
  }));
  const Cabinet destination(host().cabinets().Add({
      {"merged", standin::Cabinet{{"kept", 1}, {"string", "old"}}},
      {"replaced", 2},
      {"kept", 3},
  }));

  CopyCabinetDeep(source, destination);

  // Cabinets on both sides are merged, the source winning where keys clash: "string" becomes "s"
  // and "kept" stays. Where the destination holds a number, the cabinet replaces it.
  standin::Cabinet merged = plain;
  merged.Put("kept", 1);
  EXPECT_EQ(host().cabinets().Read(destination.get()),
            (standin::Cabinet{{"merged", merged}, {"replaced", plain}, {"kept", 3}}));
}

TEST_F(HostValuesTest, APutThatFailsRaisesAndLeaksNothing) {
  const Cabinet cabinet = MakeCabinet();
  for (const char* call : {"Allocate", "CabPutString", "NewTextFromString", "CabPutText",
                           "DuplicateCabinet", "CabPutCabinet"}) {
    host().faults().Fail(call, {.nth = 1});
    EXPECT_EQ(Attempt([&] {
                cabinet.PutString("string", "s");
                cabinet.PutText("text", "t");
                cabinet.PutCabinet("cabinet", MakeCabinet());
              }),
              velmora::kErrorNoMemory)
        << call;
  }
}

TEST_F(HostValuesTest, TheBusyCursorGoesWhenAnErrorPasses) {
  Attempt([] {
    const BusyCursor busy;
    Require(false);
  });
  // The arrow comes from the destructor, which runs as the error unwinds the block.
  EXPECT_THAT(host().cursor().history,
              testing::ElementsAre(velmora::kCursorBusy, velmora::kCursorArrow));
}

}  // namespace
}  // namespace cirrolink::host
