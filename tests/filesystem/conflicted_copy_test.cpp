/*
 * Drives NewConflictedCopyUri both directly and through a real save, checking the exact file name
 * that a conflicted copy gets. A test first fixes the service's user and signs that user in, then
 * asks for a copy and compares its name with text built from a frozen clock. Time moves only when
 * a test moves it, so a later second in a name is either the test's own step or the code passing
 * over a name already given out or taken.
 */
#include "filesystem/transfer/conflicted_copy.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "core/accounts/account_manager.h"
#include "core/storage/registry.h"
#include "host/protected.h"
#include "platform/platform.h"
#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

// 14:07:09 on the 24-hour clock, which the expected names spell as 02.07.09 PM.
constexpr std::int64_t kFiveMarch2024At140709 = 1709647629;  // In UTC.

class ConflictedCopyTest : public DiskHostTest {
 protected:
  // The zone is pinned so that the expected hour holds on every machine; tzset makes the C library
  // read the changed TZ.
  ConflictedCopyTest() {
    setenv("TZ", "UTC", 1);
    tzset();
    platform::SetClock(kFiveMarch2024At140709);
  }

  // The name of the copy of `file_name`, in the folder "f1", for the user that signs in.
  std::optional<std::string> CopyName(const std::string& file_name) {
    std::optional<AssetURI> copy;
    const velmora::ErrorCode error = host::Attempt([&] {
      copy = NewConflictedCopyUri(*FindStorage(scenarios::kDiskKey), auth_,
                                  AssetURI({.id = "i7", .parent_id = "f1", .name = file_name}),
                                  file_name);
    });
    EXPECT_EQ(error, velmora::kNoError);
    if (!copy) return std::nullopt;
    EXPECT_EQ(copy->GetParentId(), "f1");
    EXPECT_TRUE(copy->GetId().empty()) << "a copy is a new item";
    return copy->GetName();
  }

  // The order matters: SignIn adds whichever user the service currently has, and it needs the
  // connector registered first.
  void SignInAs(const std::string& user_name) {
    service().SignInAs({"u-" + user_name, user_name});
    StartWithDisk();
    auth_ = GetAccountManager().GetAccount(scenarios::kDiskKey, SignIn().id());
  }

  AuthInfoPtr auth_;
};

TEST_F(ConflictedCopyTest, TheCopyIsNamedAfterTheFileTheUserAndTheTime) {
  SignInAs("Ann");
  const struct {
    const char* file_name;
    const char* copy_name;
  } kCases[] = {
      {"Report.pdf", "Report (Ann's Conflicted Copy 2024-03-05 02.07.09 PM).pdf"},
      {"notes", "notes (Ann's Conflicted Copy 2024-03-05 02.07.10 PM)"},
      {"a.b.pdf", "a.b (Ann's Conflicted Copy 2024-03-05 02.07.11 PM).pdf"},
      {"ends.", "ends. (Ann's Conflicted Copy 2024-03-05 02.07.12 PM)"},
      {".pdf", " (Ann's Conflicted Copy 2024-03-05 02.07.13 PM).pdf"},
  };
  // The extension begins at the last dot, so "a.b.pdf" splits into "a.b" and ".pdf". A trailing
  // dot counts as part of the stem, and ".pdf" has an empty stem, which leaves the copy's name
  // starting with a space.
  for (const auto& each : kCases) {
    SCOPED_TRACE(each.file_name);
    EXPECT_EQ(CopyName(each.file_name), each.copy_name);
    // Each name is given out once, so the next copy of the same second takes the next one.
    platform::SetClock(platform::Now() + 1);
  }
}

TEST_F(ConflictedCopyTest, TwoCopiesInOneSecondGetTwoNames) {
  SignInAs("Ann");
  const auto first = CopyName("Plan.pdf");
  const auto second = CopyName("Plan.pdf");
  EXPECT_EQ(first, "Plan (Ann's Conflicted Copy 2024-03-05 02.07.09 PM).pdf");
  EXPECT_EQ(second, "Plan (Ann's Conflicted Copy 2024-03-05 02.07.10 PM).pdf");
}

// The document is opened on "first", and the tree then changes to "theirs", so saving "mine" meets
// a conflict. The :09 name is already in the tree, so the copy takes :10, and the open document's
// path moves to that copy.
TEST_F(ConflictedCopyTest, ANameThatAnotherComputerTookInTheSameSecondIsLeftToIt) {
  tree().Put("Plan.pdf", "first");
  service().SignInAs({"u-Ann", "Ann"});
  StartWithDisk();
  standin::Document document = *SignIn().Open("/Plan.pdf");
  tree().Put("Plan.pdf", "theirs");
  const std::string taken = "Plan (Ann's Conflicted Copy 2024-03-05 02.07.09 PM).pdf";
  tree().Put(taken, "from Ann's other computer");

  ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  const std::string next = "Plan (Ann's Conflicted Copy 2024-03-05 02.07.10 PM).pdf";
  EXPECT_EQ(tree().Snapshot(),
            (std::map<std::string, std::string>{
                {"Plan.pdf", "theirs"}, {taken, "from Ann's other computer"}, {next, "mine"}}));
  EXPECT_EQ(*document.path().Name(), next);
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

// Each refused character is replaced singly: the seven after the second "n" become seven
// underscores.
TEST_F(ConflictedCopyTest, WhatTheServiceRefusesInTheUserNameBecomesAnUnderscore) {
  SignInAs("A/n:n*<\"?>|\\");
  EXPECT_EQ(CopyName("R.pdf"), "R (A_n_n_______'s Conflicted Copy 2024-03-05 02.07.09 PM).pdf");
}

// The possessive goes along with the name, leaving no stray "'s".
TEST_F(ConflictedCopyTest, WithoutAUserNameTheCopyIsNamedAfterNobody) {
  SignInAs("");
  EXPECT_EQ(CopyName("R.pdf"), "R (Conflicted Copy 2024-03-05 02.07.09 PM).pdf");
}

// A root yields an empty optional without an error, so callers must check the result as well as
// the code.
TEST_F(ConflictedCopyTest, TheRootHasNoCopy) {
  SignInAs("Ann");
  std::optional<AssetURI> copy;
  EXPECT_EQ(host::Attempt([&] {
              TPStorageBase& connector = *FindStorage(scenarios::kDiskKey);
              copy = NewConflictedCopyUri(connector, auth_, *connector.GetRootUri(auth_), "R.pdf");
            }),
            velmora::kNoError);
  EXPECT_FALSE(copy);
}

}  // namespace
}  // namespace cirrolink
