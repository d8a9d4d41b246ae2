// What the host's file commands do with whole documents.

#include "standin/host/documents/local_copies.h"

#include <gmock/gmock.h>

#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

namespace fs = std::filesystem;

using standin::AccountLocation;
using standin::EditOutcome;
using velmora::kNoError;

TEST(AccountLocation, IsAnAccountAColonAndAPath) {
  const auto location = AccountLocation::Parse("a1b2:/Reports/May 2024.pdf");
  ASSERT_TRUE(location);
  EXPECT_EQ(location->account_id, "a1b2");
  EXPECT_EQ(location->location, "/Reports/May 2024.pdf");
  EXPECT_EQ(AccountLocation::Parse("a1b2:/")->location, "/");
  // In turn: nothing at all, no account, no colon, no path, a path without its leading slash, and
  // an account that holds a slash.
  for (const char* text : {"", ":/x", "a1b2", "a1b2:", "a1b2:x/y", "/a1b2:/x"}) {
    EXPECT_FALSE(AccountLocation::Parse(text)) << text;
  }
}

class LocalCopiesTest : public StartedDiskHostTest {
 protected:
  bool Seed() {
    tree().Put("Notes/Plan.pdf", "first");
    return true;
  }

  // Opening the target is checked here, so that an error in a test's download is the download's
  // own.
  static standin::LocalTarget Target(const fs::path& file) {
    std::error_code error;
    auto target = standin::LocalTarget::Open(file, error);
    EXPECT_FALSE(error) << error.message();
    return std::move(*target);
  }

  // The callback gets the path of the local copy, and its result says whether the edit is to be
  // saved.
  EditOutcome Edit(const std::function<bool(const fs::path&)>& edit) {
    return standin::EditDocument(account_, "/Notes/Plan.pdf", scratch() / "edits", edit);
  }

  // Declared before account_, so the document is in the tree by the time the account signs in.
  const bool seeded_ = Seed();
  const standin::RemoteAccount account_ = SignIn();
};

TEST_F(LocalCopiesTest, ADocumentGoesToAFileAndComesBack) {
  ASSERT_EQ(standin::DownloadDocument(account_, "/Notes/Plan.pdf", Target(scratch() / "got.pdf")),
            kNoError);
  EXPECT_EQ(ReadWholeFile(scratch() / "got.pdf"), "first");

  WriteWholeFile(scratch() / "new.pdf", "from a file");
  ASSERT_EQ(standin::UploadDocument(account_, scratch() / "new.pdf", "/Notes/New.pdf").error,
            kNoError);
  ASSERT_EQ(standin::UploadDocument(account_, scratch() / "new.pdf", "/Notes/Plan.pdf").error,
            kNoError);
  EXPECT_EQ(tree().Read("Notes/New.pdf"), "from a file");
  EXPECT_EQ(tree().Read("Notes/Plan.pdf"), "from a file");
  // A local file that cannot be read must fail before anything is created at the remote path.
  EXPECT_NE(standin::UploadDocument(account_, scratch() / "missing.pdf", "/Notes/X.pdf").error,
            kNoError);
  EXPECT_FALSE(tree().Find("Notes/X.pdf"));
}

// A download that fails on the way leaves the local file as it was.
TEST_F(LocalCopiesTest, AFailedDownloadLeavesTheFileAsItWas) {
  const fs::path got = scratch() / "got" / "got.pdf";
  fs::create_directories(got.parent_path());
  // Each pass fails one read later than the last, until the download needs fewer than `nth` reads.
  // If it makes three, passes 1 to 3 fail and pass 4 succeeds, so every read has failed once.
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE("read " + std::to_string(nth) + " fails");
    WriteWholeFile(got, "mine");
    host().faults().Fail("ReadFile", {.nth = nth});
    const velmora::ErrorCode error =
        standin::DownloadDocument(account_, "/Notes/Plan.pdf", Target(got));
    // In the last pass the fault has not fired yet; left in place it could hit a later read.
    host().faults().Clear();
    if (!error) {
      EXPECT_EQ(ReadWholeFile(got), "first");
      break;
    }
    EXPECT_EQ(ReadWholeFile(got), "mine");
    // The file itself is the only entry: a failed download also removes its part file.
    EXPECT_EQ(std::distance(fs::directory_iterator(got.parent_path()), fs::directory_iterator()),
              1);
    // Ends the loop if the download fails for a reason other than the fault.
    ASSERT_LT(nth, 100) << "it never succeeds";
  }
}

// What a killed download leaves beside the file tells the user what it is.
TEST_F(LocalCopiesTest, APartFileIsNamedAfterTheFileAndTheCommand) {
  const fs::path got = scratch() / "got" / "got.pdf";
  fs::create_directories(got.parent_path());
  WriteWholeFile(got, "mine");
  std::vector<std::string> beside;  // As each read of the document finds the folder.
  // How many reads the download makes is not known here, so a hook is set for each of the first
  // twenty; those past the last read do not run. The part file is there only while the download
  // runs, which is why the folder is looked at from inside the reads.
  for (int nth = 1; nth <= 20; ++nth) {
    host().faults().Before(
        "ReadFile",
        [&] {
          for (const auto& item : fs::directory_iterator(got.parent_path())) {
            if (item.path() != got) beside.push_back(item.path().filename().string());
          }
        },
        nth);
  }
  ASSERT_EQ(standin::DownloadDocument(account_, "/Notes/Plan.pdf", Target(got)), kNoError);
  // Each() holds for an empty list, so without this line the test would pass even if no part file
  // had been seen.
  ASSERT_THAT(beside, testing::Not(testing::IsEmpty()));
  EXPECT_THAT(beside, testing::Each(
                          testing::MatchesRegex("got\\.pdf\\.velmora-host-get-[0-9a-f]+\\.part")));
  EXPECT_EQ(ReadWholeFile(got), "first");
}

TEST_F(LocalCopiesTest, AnEditIsSavedAndItsCopyRemoved) {
  // The copy's path is known only inside the callback; it is kept to check afterwards that the
  // folder is gone.
  fs::path edited;
  const EditOutcome outcome = Edit([&](const fs::path& copy) {
    edited = copy;
    EXPECT_EQ(copy.filename(), "Plan.pdf");
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    // The mask leaves the bits of group and others: a folder of mode 0700 gives none, while 0750
    // would leave the group's read and execute bits and fail.
    EXPECT_EQ(fs::status(copy.parent_path()).permissions() & others, fs::perms::none);
    EXPECT_EQ(ReadWholeFile(copy), "first");
    WriteWholeFile(copy, "edited");
    return true;
  });
  EXPECT_EQ(outcome.error, kNoError);
  EXPECT_TRUE(outcome.edited);
  EXPECT_FALSE(outcome.kept);
  EXPECT_EQ(tree().Read("Notes/Plan.pdf"), "edited");
  // The folder made for the copy must go as well, not just the copy in it.
  EXPECT_FALSE(fs::exists(edited.parent_path()));
}

TEST_F(LocalCopiesTest, AnEditThatCannotBeSavedIsKept) {
  const EditOutcome outcome = Edit([&](const fs::path& copy) {
    WriteWholeFile(copy, "edited offline");
    // By now the document has been downloaded, so going offline here fails only the upload that
    // follows the edit.
    service().SetOffline(true);
    return true;
  });
  EXPECT_EQ(outcome.error, velmora::kFileErrorIo);
  // Stops the test before `kept` is dereferenced, as an empty one has no path to read.
  ASSERT_TRUE(outcome.kept);
  EXPECT_EQ(ReadWholeFile(*outcome.kept), "edited offline");
  service().SetOffline(false);
  EXPECT_EQ(tree().Read("Notes/Plan.pdf"), "first");
}

TEST_F(LocalCopiesTest, AFailedEditSavesNothingAndKeepsItsCopy) {
  const EditOutcome outcome = Edit([&](const fs::path& copy) {
    WriteWholeFile(copy, "half done");
    return false;
  });
  // A callback that returns false is not an error of the command: the outcome tells of it through
  // `edited` being false and `kept` naming the copy.
  EXPECT_EQ(outcome.error, kNoError);
  EXPECT_FALSE(outcome.edited);
  ASSERT_TRUE(outcome.kept);
  EXPECT_EQ(ReadWholeFile(*outcome.kept), "half done");
  EXPECT_EQ(tree().Read("Notes/Plan.pdf"), "first");
}

}  // namespace
}  // namespace cirrolink
