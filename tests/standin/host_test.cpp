// The checks that every other test leans on must themselves be able to fail.

#include "tests/support/host_test.h"

namespace standin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class StandInHostTest : public testing::Test {
 protected:
  cirrolink::ScratchFolder scratch_;
  Host host_{scratch_.path()};
  const velmora::CoreTable& core_ = host_.runtime().table<velmora::CoreTable>();
  const velmora::QBExtraTable& extra_ = host_.runtime().table<velmora::QBExtraTable>();
  const velmora::VelmSupportTable& support_ = host_.runtime().table<velmora::VelmSupportTable>();
};

TEST_F(StandInHostTest, CountsWhatIsLeftAlive) {
  support_.Allocate(1);
  extra_.NewText();
  extra_.CabPutText(extra_.NewCabinet(), "owned by the cabinet", extra_.NewText());
  velmora::HostFile file = nullptr;
  support_.OpenFile(nullptr, support_.NewTempPath(nullptr, nullptr), velmora::kOpenCreate, &file);
  support_.OpenFileStream(file, 0);
  core_.PushExceptionFrame(nullptr, [] {});

  EXPECT_THAT(
      host_.Problems(),
      UnorderedElementsAre("1 live blocks", "1 live texts", "1 live cabinets", "1 live paths",
                           "1 live files", "1 live streams", "1 live frames"));
  EXPECT_EQ(host_.paths().TempFiles().size(), 1u);
}

TEST_F(StandInHostTest, NoticesMisuse) {
  const velmora::HostCabinet cabinet = extra_.NewCabinet();
  const velmora::HostText text = extra_.NewText();
  extra_.CabPutText(cabinet, "key", text);
  extra_.DestroyText(text);
  extra_.DestroyCabinet(cabinet);
  extra_.DestroyCabinet(cabinet);
  EXPECT_EQ(host_.frames().Attempt([&] { extra_.IsTextEmpty(text); }), velmora::kErrorBadArgument);
  support_.Free(this);
  host_.frames().Attempt([&] { core_.PushExceptionFrame(nullptr, [] {}); });
  core_.PopExceptionFrame();

  EXPECT_THAT(host_.Problems(),
              ElementsAre("the host's own text was released", "a dead cabinet was released",
                          "a dead text was used", "a dead or foreign block was freed",
                          "a call returned with a frame open",
                          "a frame was popped that had not been pushed"));
}

TEST_F(StandInHostTest, FailsExactlyTheCallThatIsNamed) {
  support_.Free(support_.Allocate(1));
  host_.faults().Fail("Allocate", {.nth = 2});
  for (const bool succeeds : {true, false, true}) {
    void* block = support_.Allocate(1);
    EXPECT_EQ(block != nullptr, succeeds);
    support_.Free(block);
  }
  EXPECT_THROW(host_.faults().Fail("Alocate"), std::invalid_argument);
  EXPECT_THAT(host_.Problems(), IsEmpty());
}

TEST_F(StandInHostTest, ReadsDatesAndRefusesWhatIsNone) {
  const auto parse = [this](const char* text) {
    velmora::HostTimeRecord time = {};
    const bool failed = host_.frames().Attempt(
        [&] { host_.runtime().table<velmora::InetAxesTable>().ParseDateText(text, &time); });
    return failed ? std::nullopt : std::optional(time);
  };
  EXPECT_EQ(parse("2024-02-29T23:59:58.1234Z"),
            (velmora::HostTimeRecord{2024, 2, 29, 23, 59, 58, 123, 3, 0}));
  EXPECT_EQ(parse("2012-12-10T10:53:43-08:30"),
            (velmora::HostTimeRecord{2012, 12, 10, 10, 53, 43, 0, 0, -17}));
  for (const char* text : {"", "2023-02-29T00:00:00Z", "2024-01-01T00:00:00", "2024-01-01"}) {
    EXPECT_EQ(parse(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace standin
