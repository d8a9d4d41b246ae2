// Any call of the host's file functions may fail. Whichever does, an open and a save report it or
// do their work, the cache stays sound, and nothing is left behind: the fixture checks handles and
// temporary files.

#include <gmock/gmock.h>

#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

using standin::Document;
using velmora::kNoError;

// The calls that only let go of something are left out: a host that cannot delete a file leaves
// it, whatever the module does.
const std::string kCalls[] = {
    "AcquirePathOfFile", "CopyFileToPath",    "CreateFolder", "CreatePathFromSpec", "FlushFile",
    "GetFilePosition64", "GetFileSize64",     "NewTempPath",  "OpenFile",           "ReadFile",
    "SetFileEnd64",      "SetFilePosition64", "WriteFile"};

class HostFaultsTest : public StartedDiskHostTest {
 protected:
  bool Seed() {
    tree().Put("Doc.pdf", "first");
    return true;
  }

  // Runs `step` with each call failing at each of its calls in turn, both answering its failure
  // and raising, until the call is no longer reached.
  void WithEveryFault(const std::function<void()>& step) {
    for (const std::string& call : kCalls) {
      for (const bool raise : {false, true}) {
        for (std::int64_t nth = 1;; ++nth) {
          SCOPED_TRACE(call + (raise ? " raises" : " fails") + " at call " + std::to_string(nth));
          const std::int64_t struck_before = host().faults().struck();
          host().faults().Fail(call, {.nth = nth, .raise = raise});
          step();
          ASSERT_THAT(host().paths().TempFiles(), testing::IsEmpty());
          if (host().faults().struck() == struck_before) break;
        }
      }
    }
  }

  // Writes `content` into the document at `location` and saves, and answers whether the save
  // said that it was done. The faults end before the document is closed.
  bool Save(const std::string& location, const std::string& content, bool create) {
    auto document = create ? account_.OpenOrCreate(location) : account_.Open(location);
    const bool saved =
        document && document->Replace(content) == kNoError && document->Save() == kNoError;
    host().faults().Clear();
    if (document) {
      EXPECT_EQ(document->Close(), kNoError);
    }
    return saved;
  }

  const bool seeded_ = Seed();
  const standin::RemoteAccount account_ = SignIn();
  int version_ = 0;
};

TEST_F(HostFaultsTest, NoFailedFileOperationPassesForASave) {
  WithEveryFault([&] {
    const std::string before = *tree().Read("Doc.pdf");
    const std::string content = "version " + std::to_string(++version_);
    if (Save("/Doc.pdf", content, /*create=*/false)) {
      EXPECT_EQ(tree().Read("Doc.pdf"), content) << "a save that was not done";
    } else {
      EXPECT_THAT(*tree().Read("Doc.pdf"), testing::AnyOf(before, content));
    }
    EXPECT_EQ(*account_.Read("/Doc.pdf"), *tree().Read("Doc.pdf")) << "the cache is sound";
  });
}

TEST_F(HostFaultsTest, NoFailedFileOperationPassesForANewDocument) {
  WithEveryFault([&] {
    const std::string name = "New " + std::to_string(++version_) + ".pdf";
    if (Save("/" + name, "new", /*create=*/true)) {
      EXPECT_EQ(tree().Read(name), "new") << "a save that was not done";
    } else if (tree().Find(name)) {
      EXPECT_EQ(tree().Read(name), "new");
    }
  });
}

}  // namespace
}  // namespace cirrolink
