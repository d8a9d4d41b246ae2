// The registered record of "ConnectorsFS", called as the host calls it.

#include <gmock/gmock.h>

#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

using standin::Document;
using standin::RemotePath;
using velmora::kErrorUnspecified;
using velmora::kNoError;

class FileSystemTest : public StartedDiskHostTest {
 protected:
  bool Seed() {
    tree().Put("Reports/Report.pdf", "report");
    tree().Put("Locked/Fixed.pdf", "fixed");
    // The two flags serve different checks: the file's own flag bars opening it for writing, and
    // the folder's flag bars creating a child in it.
    tree().At("Locked").read_only = true;
    tree().At("Locked/Fixed.pdf").read_only = true;
    return true;
  }

  // Passes the registered record to `body` and returns what the body returned. The dereference
  // presumes that the call itself went through, so use it only for calls that are expected to
  // answer.
  template <class Body>
  auto Ask(Body body) {
    return *account_.file_system().Ask(body);
  }

  // The order of these three members is a dependency chain: the items must exist before the path
  // is resolved, and resolving needs the signed-in account.
  const bool seeded_ = Seed();
  const standin::RemoteAccount account_ = SignIn();
  const RemotePath report_ = *account_.Resolve("/Reports/Report.pdf");
};

TEST_F(FileSystemTest, OperationsThatAreNotImplementedAnswerTheirDefaults) {
  using Record = velmora::HostFileSysRecord;
  EXPECT_EQ(Ask([](const Record& record) { return record.DefaultOp09(nullptr); }),
            kErrorUnspecified);
  EXPECT_EQ(Ask([](const Record& record) { return record.DefaultOp13(nullptr); }), nullptr);
  EXPECT_EQ(Ask([](const Record& record) { return record.FixedTrueOp52(nullptr, 7); }), 1);
  // Unknown free space is reported as all bits set, in 32 and in 64 bits, not as zero.
  EXPECT_EQ(Ask([&](const Record& record) { return record.GetFreeSpace(report_.get()); }),
            0xFFFFFFFFu);
  EXPECT_EQ(Ask([&](const Record& record) { return record.GetFreeSpace64(report_.get()); }),
            ~std::uint64_t{0});
  EXPECT_EQ(Ask([](const Record& record) { return record.GetFileSystemName(); }),
            host().core().AtomOf("ConnectorsFS"));
}

// The size includes the terminator: 5 leaves room for "Repo" and a null, and 1 for the null alone.
// A size of 0 cannot hold even that and is an error. The explicit length of 5 in the comparison
// keeps the null from being dropped from the expected string.
TEST_F(FileSystemTest, ANameIsCutToTheBuffer) {
  using Record = velmora::HostFileSysRecord;
  char buffer[8];
  std::ranges::fill(buffer, 'x');
  EXPECT_EQ(Ask([&](const Record& record) { return record.GetFileName(report_.get(), buffer, 5); }),
            kNoError);
  EXPECT_EQ(std::string(buffer, 5), std::string("Repo\0", 5));
  EXPECT_EQ(Ask([&](const Record& record) { return record.GetFileName(report_.get(), buffer, 1); }),
            kNoError);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(Ask([&](const Record& record) { return record.GetFileName(report_.get(), buffer, 0); }),
            kErrorUnspecified);
}

// Sameness is judged by item, not by path object, since the two paths come from separate Resolve
// calls. The text form can be turned back into a path to the same item.
TEST_F(FileSystemTest, PathsOfOneItemAreTheSameFile) {
  const RemotePath again = *account_.Resolve("/Reports/Report.pdf");
  EXPECT_TRUE(report_.IsSameFile(again));
  EXPECT_FALSE(report_.IsSameFile(*report_.Parent()));
  EXPECT_EQ(*report_.Parent()->Name(), "Reports");
  EXPECT_FALSE(account_.Root()->Parent()) << "a root has no parent";
  EXPECT_EQ(*account_.PathFromText(*report_.ToText())->Name(), "Report.pdf");
}

TEST_F(FileSystemTest, AReadOnlyItemOpensOnlyForReading) {
  const RemotePath fixed = *account_.Resolve("/Locked/Fixed.pdf");
  EXPECT_EQ(Document::Open(fixed).error(), velmora::kFileErrorReadOnly);
  Document reading = *Document::Open(fixed, velmora::kOpenRead);
  EXPECT_EQ(*reading.ReadAll(), "fixed");

  // Starts as success, so the later check proves that the refusal was written. A refused reopen
  // answers null with the unspecified error, where a refused open gives the read-only one, and the
  // document stays open and must still be closed.
  velmora::ErrorCode error = kNoError;
  EXPECT_EQ(Ask([&](const velmora::HostFileSysRecord& record) {
              return record.ReopenFile(reading.record(), Document::kReadWrite, &error);
            }),
            nullptr);
  EXPECT_EQ(error, kErrorUnspecified);
  EXPECT_EQ(reading.Close(), kNoError);

  EXPECT_EQ(Document::Create(*account_.Resolve("/Locked")->NewChild("New.pdf")).error(),
            velmora::kFileErrorReadOnly);
}

TEST_F(FileSystemTest, AReopenedFileStartsAgainAndKeepsItsContent) {
  Document document = *Document::Open(report_, velmora::kOpenRead);
  // Starts as a value other than kNoError, so success must be written too. The reopened file is
  // the same record, which is why `document` can go on to write, save and close through it.
  velmora::ErrorCode error = -1;
  EXPECT_EQ(Ask([&](const velmora::HostFileSysRecord& record) {
              return record.ReopenFile(document.record(), Document::kReadWrite, &error);
            }),
            document.record());
  EXPECT_EQ(error, kNoError);
  ASSERT_EQ(document.Replace("rewritten"), kNoError);
  EXPECT_EQ(document.Save(), kNoError);
  EXPECT_EQ(tree().Read("Reports/Report.pdf"), "rewritten");
  EXPECT_EQ(document.Close(), kNoError);
}

// The second call comes after the item has left the service, so the address must not depend on
// finding the item again.
TEST_F(FileSystemTest, TheDisplayTextIsTheItemsAddressAndIsKept) {
  const std::string address = "https://disk.test/items/" + tree().At("Reports/Report.pdf").id;
  EXPECT_EQ(*report_.DisplayText(), address);
  tree().Remove("Reports/Report.pdf");
  EXPECT_EQ(*report_.DisplayText(), address);
}

}  // namespace
}  // namespace cirrolink
