// The cache as the open of a document meets it on the disk.

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "filesystem/cache/cache_manager.h"
#include "host/file.h"
#include "host/protected.h"
#include "host/tables.h"
#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

namespace fs = std::filesystem;

class CacheOnDiskTest : public DiskHostTest {
 protected:
  CacheOnDiskTest() {
    tree().Put("Doc.pdf", "the service's bytes");
    StartWithDisk();
    id_ = SignIn().id();
    EXPECT_EQ(Read(), "the service's bytes");
    service().ClearCounts();
  }

  std::string Read(const std::string& location = "/Doc.pdf") {
    return *standin::RemoteAccount(host(), scenarios::kDiskKey, id_).Read(location);
  }

  fs::path Store() { return host().paths().user_data_folder() / "CCache" / "A" / "disk" / id_; }
  fs::path CachedCopy() {
    for (const auto& file : fs::directory_iterator(Store() / "Files")) return file.path();
    throw std::runtime_error("nothing is cached");
  }

  // The next open finds the disk as `change` leaves it, as after a crash.
  void RestartAfter(const std::function<void()>& change) {
    ReplaceHost();
    change();
    StartWithDisk();
  }

  // The cache still holds what the index names: after a restart, the document opens with no
  // download.
  void ExpectTheCopyKeptOverARestart() {
    RestartAfter([] {});
    service().ClearCounts();
    EXPECT_EQ(Read(), "the service's bytes");
    EXPECT_EQ(service().bytes_downloaded(), 0);
  }

  // Caches a second document, then restarts with the index cut after its first entry and both
  // copies old enough to be swept. What `before_start` does comes just before the new run starts.
  std::string CutTheIndexOfTwoCopies(const std::function<void()>& before_start = [] {}) {
    tree().Put("Other.pdf", "other bytes");
    EXPECT_EQ(Read("/Other.pdf"), "other bytes");
    tree().Put("New.pdf", "new bytes");
    std::string cut;
    RestartAfter([&] {
      const std::string index = ReadWholeFile(Store() / "Cache.json");
      cut = index.substr(0, index.find("},{") + 1);
      WriteWholeFile(Store() / "Cache.json", cut);
      AgeTheStore();
      before_start();
    });
    return cut;
  }

  // Makes every file of the store old enough to be swept.
  void AgeTheStore() {
    for (const auto& file : fs::recursive_directory_iterator(Store())) {
      if (file.is_regular_file()) {
        fs::last_write_time(file, file.last_write_time() - std::chrono::hours(2));
      }
    }
  }
  std::ptrdiff_t CopiesInStore() {
    return std::ranges::distance(fs::directory_iterator(Store() / "Files"));
  }

  std::string id_;
};

TEST_F(CacheOnDiskTest, ACurrentCopyIsReused) {
  EXPECT_EQ(Read(), "the service's bytes");
  EXPECT_EQ(service().bytes_downloaded(), 0);
}

TEST_F(CacheOnDiskTest, OnlyADownloadThatSucceededIsCached) {
  tree().Put("Doc.pdf", "a later version");
  for (const int answer : {11, 9, 2}) {
    SCOPED_TRACE(answer);
    service().download_answer = answer;
    EXPECT_FALSE(standin::RemoteAccount(host(), scenarios::kDiskKey, id_).Read("/Doc.pdf"));
  }
  service().download_answer = 0;
  service().ClearCounts();
  EXPECT_EQ(Read(), "a later version");
  EXPECT_GT(service().bytes_downloaded(), 0);
  service().ClearCounts();
  EXPECT_EQ(Read(), "a later version");
  EXPECT_EQ(service().bytes_downloaded(), 0);
}

TEST_F(CacheOnDiskTest, ACopyThatCannotBeReadIsDownloadedAgain) {
  host().faults().Fail("ReadFile", {.nth = 1});
  EXPECT_EQ(Read(), "the service's bytes");
  EXPECT_GT(service().bytes_downloaded(), 0);
}

TEST_F(CacheOnDiskTest, ACopyOfTheWrongSizeIsDownloadedAgain) {
  RestartAfter([&] { WriteWholeFile(CachedCopy(), "the service's byte"); });
  EXPECT_EQ(Read(), "the service's bytes");
  EXPECT_GT(service().bytes_downloaded(), 0);
}

// Where the service gives no hash of the content, its length alone can tell.
TEST_F(CacheOnDiskTest, ContentOfAnotherLengthThanStatedIsNoneWithoutAHash) {
  service().stated_size_excess = 1;
  EXPECT_FALSE(standin::RemoteAccount(host(), scenarios::kDiskKey, id_).Read("/Doc.pdf"));
  EXPECT_GT(service().bytes_downloaded(), 0) << "the cached copy was not taken either";

  service().stated_size_excess = 0;
  service().ClearCounts();
  EXPECT_EQ(Read(), "the service's bytes");
  EXPECT_EQ(service().bytes_downloaded(), 0) << "the refused download replaced nothing";
}

TEST_F(CacheOnDiskTest, AnIndexIsReplacedAlsoByAHostThatMovesAFileOnlyWhereNoneIs) {
  tree().Put("Other.pdf", "other bytes");
  host().faults().Fail("PassPathName", {.nth = 1});
  EXPECT_EQ(Read("/Other.pdf"), "other bytes");
  ASSERT_EQ(host().faults().struck(), 1);

  ExpectTheCopyKeptOverARestart();
  EXPECT_EQ(Read("/Other.pdf"), "other bytes");
  EXPECT_EQ(service().bytes_downloaded(), 0);
}

// An index that is there but could not be read names copies that this run knows nothing of, and
// an index written over it would let the next start sweep them all away.
TEST_F(CacheOnDiskTest, AnIndexThatCouldNotBeReadIsNotWrittenOverInThatRun) {
  tree().Put("Other.pdf", "other bytes");
  const std::string index = ReadWholeFile(Store() / "Cache.json");
  RestartAfter([] {});
  host().faults().Fail("ReadFile", {.nth = 1});
  EXPECT_EQ(Read("/Other.pdf"), "other bytes");
  ASSERT_EQ(host().faults().struck(), 1);
  EXPECT_EQ(ReadWholeFile(Store() / "Cache.json"), index);
  ExpectTheCopyKeptOverARestart();
}

// The index may break off where a host or a disk cut it. The entries after the cut are lost, and
// so would be the copies that they name, were the index written over or swept by: it is set aside,
// where the sweep leaves it, and the cache starts afresh beside it.
TEST_F(CacheOnDiskTest, AnIndexThatBreaksOffIsSetAsideAndTheCacheStartsAfresh) {
  const std::string cut = CutTheIndexOfTwoCopies();
  EXPECT_EQ(Read("/New.pdf"), "new bytes");
  EXPECT_EQ(CopiesInStore(), 3) << "the copies that the set-aside index named, and the new one";

  RestartAfter([&] { AgeTheStore(); });
  service().ClearCounts();
  EXPECT_EQ(Read("/New.pdf"), "new bytes");
  EXPECT_EQ(service().bytes_downloaded(), 0) << "the new index keeps what it caches";
  EXPECT_EQ(CopiesInStore(), 1) << "the new index names only its own copy";
  ASSERT_TRUE(fs::exists(Store() / "Cache.damaged.json"));
  EXPECT_EQ(ReadWholeFile(Store() / "Cache.damaged.json"), cut);
}

// An index that cannot be set aside is read as one that could not be read.
TEST_F(CacheOnDiskTest, AnIndexThatBreaksOffAndCannotBeSetAsideIsLeftAlone) {
  const std::string cut =
      CutTheIndexOfTwoCopies([&] { host().faults().Fail("PassPathName", {.nth = 1}); });
  EXPECT_EQ(Read("/New.pdf"), "new bytes");
  ASSERT_EQ(host().faults().struck(), 1);
  EXPECT_EQ(ReadWholeFile(Store() / "Cache.json"), cut);
  EXPECT_FALSE(fs::exists(Store() / "Cache.damaged.json"));
  EXPECT_EQ(CopiesInStore(), 2) << "the copies of both entries, that of the lost one too";
}

// Another process on the same profile may be midway through storing a copy: neither its copy nor
// its new index is named yet by the index on the disk. Only what is old enough to be nobody's goes,
// and what is dated far ahead of the clock is as old as the clock that dated it was wrong.
TEST_F(CacheOnDiskTest, TheSweepLeavesWhatAnotherProcessMayStillBeWriting) {
  const struct {
    const char* name;
    std::chrono::minutes age;
    bool swept;
  } kCases[] = {{"their", std::chrono::minutes(0), false},
                {"later", std::chrono::minutes(-30), false},
                {"old", std::chrono::minutes(120), true},
                {"ahead", std::chrono::minutes(-120), true}};
  const auto place = [&](const fs::path& file, std::string_view content, std::chrono::minutes age) {
    WriteWholeFile(file, content);
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
  };
  RestartAfter([&] {
    for (const auto& each : kCases) {
      place(Store() / "Files" / (std::string(each.name) + "-copy"), "a copy", each.age);
      place(Store() / (std::string(each.name) + "-index"), "[", each.age);
    }
  });
  EXPECT_EQ(Read(), "the service's bytes");
  EXPECT_EQ(service().bytes_downloaded(), 0);
  for (const auto& each : kCases) {
    SCOPED_TRACE(each.name);
    EXPECT_NE(fs::exists(Store() / "Files" / (std::string(each.name) + "-copy")), each.swept);
    EXPECT_NE(fs::exists(Store() / (std::string(each.name) + "-index")), each.swept);
  }
}

// A host may move a file only where none is, or refuse a move for a while. Whichever moves fail,
// the old index is there until the new one has taken its place, and the next run serves its copies.
TEST_F(CacheOnDiskTest, AFailedMoveOfTheNewIndexLeavesTheOldOne) {
  const std::vector<std::int64_t> kFailingMoves[] = {
      {standin::kEveryCall}, {1, 2}, {1, 3}, {1, 3, 4}};
  int round = 0;
  for (const auto& failing : kFailingMoves) {
    SCOPED_TRACE(testing::PrintToString(failing));
    tree().Put("Other.pdf", "other bytes " + std::to_string(++round));
    for (const std::int64_t nth : failing) host().faults().Fail("PassPathName", {.nth = nth});
    EXPECT_EQ(Read("/Other.pdf"), "other bytes " + std::to_string(round));
    ExpectTheCopyKeptOverARestart();
  }
}

// Another process's sweep may take the new index away before it is moved into place, and that
// process may have written its own index meanwhile: the failed move leaves that one alone.
TEST_F(CacheOnDiskTest, AMoveThatLostItsFileLeavesTheIndexOfAnotherProcess) {
  tree().Put("Other.pdf", "other bytes");
  const std::string theirs = ReadWholeFile(Store() / "Cache.json");
  host().faults().Before("PassPathName", [&] {
    std::vector<fs::path> ours;
    for (const auto& file : fs::directory_iterator(Store())) {
      if (file.is_regular_file() && file.path().filename() != "Cache.json") ours.push_back(file);
    }
    ASSERT_EQ(ours.size(), 1u) << "the new index, waiting beside the old one";
    fs::remove(ours[0]);
    WriteWholeFile(Store() / "Cache.json", theirs);
  });
  EXPECT_EQ(Read("/Other.pdf"), "other bytes");
  ASSERT_TRUE(fs::exists(Store() / "Cache.json"));
  EXPECT_EQ(ReadWholeFile(Store() / "Cache.json"), theirs);
  ExpectTheCopyKeptOverARestart();
}

// On a host whose move does not replace a file that is there, another process on the profile
// replaces the index in three steps: the old index steps aside as "Cache.old.json", the new one
// moves in, and the old one goes. Whichever moments of this run's reading the steps land at, this
// run reads an index whole and serves its copies, and sweeps and writes over nothing.
TEST_F(CacheOnDiskTest, AnIndexThatAnotherProcessReplacesMeanwhileIsReadWhole) {
  tree().Put("Other.pdf", "other bytes");
  EXPECT_EQ(Read("/Other.pdf"), "other bytes");
  const std::string theirs = ReadWholeFile(Store() / "Cache.json");
  fs::copy(Store(), scratch() / "store", fs::copy_options::recursive);
  const auto step_aside = [&] { fs::rename(Store() / "Cache.json", Store() / "Cache.old.json"); };
  const auto move_in = [&] {
    WriteWholeFile(Store() / "their new index", theirs);
    fs::rename(Store() / "their new index", Store() / "Cache.json");
    fs::remove(Store() / "Cache.old.json");
  };

  // The file operations of a run that reads the index and serves a copy, in their order.
  RestartAfter([&] { AgeTheStore(); });
  const std::size_t before = host().faults().file_operation_names().size();
  EXPECT_EQ(Read(), "the service's bytes");
  const std::vector<std::string> names(
      host().faults().file_operation_names().begin() + static_cast<std::ptrdiff_t>(before),
      host().faults().file_operation_names().end());
  // Runs `action` as the Nth of those operations begins, counted from 0.
  const auto before_operation = [&](std::size_t n, std::function<void()> action) {
    const auto same =
        std::count(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(n), names[n]);
    host().faults().Before(names[n], std::move(action), same + 1);
  };

  // Each step at the file operation `n` + its offset; without one, before or after the run.
  constexpr int kBefore = -1;
  constexpr int kAfter = -2;
  const struct {
    const char* name;
    int aside_at;
    int in_at;
  } kSchedules[] = {
      {"steps aside at N, moves in at N + 1", 0, 1},
      {"steps aside at N, moves in after the run", 0, kAfter},
      {"stepped aside before the run, moves in at N", kBefore, 0},
  };
  for (const auto& schedule : kSchedules) {
    for (std::size_t n = 0; n + 1 < names.size(); ++n) {
      SCOPED_TRACE(std::string(schedule.name) + ", N = " + std::to_string(n) + " (" + names[n] +
                   ")");
      RestartAfter([&] {
        fs::remove_all(Store());
        fs::copy(scratch() / "store", Store(), fs::copy_options::recursive);
        AgeTheStore();
        if (schedule.aside_at == kBefore) step_aside();
      });
      bool moved_in = false;
      const auto move_in_once = [&] {
        if (!std::exchange(moved_in, true)) move_in();
      };
      if (schedule.aside_at >= 0) before_operation(n + schedule.aside_at, step_aside);
      if (schedule.in_at >= 0) before_operation(n + schedule.in_at, move_in_once);
      service().ClearCounts();
      EXPECT_EQ(Read(), "the service's bytes");
      EXPECT_EQ(service().bytes_downloaded(), 0);
      host().faults().Clear();
      move_in_once();

      EXPECT_EQ(CopiesInStore(), 2) << "nothing is swept";
      EXPECT_EQ(ReadWholeFile(Store() / "Cache.json"), theirs) << "nor written over";
    }
  }
  ExpectTheCopyKeptOverARestart();
  EXPECT_EQ(Read("/Other.pdf"), "other bytes");
  EXPECT_EQ(service().bytes_downloaded(), 0);
}

// The index that a host or a disk cut off may have the old one beside it, whole, where its
// replacement never ended. That one is read, and its copies are served; when the cut one cannot
// be set aside, nothing is written over either.
TEST_F(CacheOnDiskTest, ACutIndexBesideAWholeOldOneServesTheOldOnesCopies) {
  tree().Put("Other.pdf", "other bytes");
  EXPECT_EQ(Read("/Other.pdf"), "other bytes");
  const std::string index = ReadWholeFile(Store() / "Cache.json");
  for (const bool set_aside : {true, false}) {
    SCOPED_TRACE(set_aside ? "set aside" : "left in place");
    std::string cut;
    RestartAfter([&] {
      fs::remove(Store() / "Cache.damaged.json");
      WriteWholeFile(Store() / "Cache.old.json", index);
      cut = index.substr(0, index.find("},{") + 1);
      WriteWholeFile(Store() / "Cache.json", cut);
      AgeTheStore();
      if (!set_aside) host().faults().Fail("PassPathName", {.nth = 1});
    });
    service().ClearCounts();
    EXPECT_EQ(Read(), "the service's bytes");
    EXPECT_EQ(Read("/Other.pdf"), "other bytes");
    EXPECT_EQ(service().bytes_downloaded(), 0);
    EXPECT_EQ(CopiesInStore(), 2);
    if (!set_aside) {
      EXPECT_EQ(host().faults().struck(), 1);
      EXPECT_EQ(ReadWholeFile(Store() / "Cache.json"), cut);
    }
    ExpectTheCopyKeptOverARestart();
    EXPECT_EQ(Read("/Other.pdf"), "other bytes");
    EXPECT_EQ(service().bytes_downloaded(), 0);
  }
}

TEST_F(CacheOnDiskTest, ADamagedIndexCostsADownload) {
  for (const std::size_t kept : {0, 1, 30, 60}) {
    SCOPED_TRACE(kept);
    RestartAfter([&] {
      const std::string index = ReadWholeFile(Store() / "Cache.json");
      WriteWholeFile(Store() / "Cache.json", index.substr(0, std::min(kept, index.size())));
    });
    service().ClearCounts();
    EXPECT_EQ(Read(), "the service's bytes");
    EXPECT_GT(service().bytes_downloaded(), 0);
  }
}

TEST_F(CacheOnDiskTest, AHostileIndexReachesNothingOutsideTheCache) {
  const fs::path outside = scratch() / "outside.pdf";
  WriteWholeFile(outside, "private");
  RestartAfter([&] {
    const std::string index = ReadWholeFile(Store() / "Cache.json");
    const std::string name = CachedCopy().filename().string();
    // The entry of the document, led to the file outside.
    const std::size_t at = index.find(name);
    ASSERT_NE(at, std::string::npos);
    std::string hostile = index;
    hostile.replace(at, name.size(), R"(..\/..\/..\/..\/..\/..\/outside.pdf)");
    WriteWholeFile(Store() / "Cache.json", hostile);
  });

  EXPECT_EQ(Read(), "the service's bytes");
  EXPECT_EQ(ReadWholeFile(outside), "private");
  host().accounts().Unlink(scenarios::kDiskKey, id_);
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(CacheOnDiskTest, TheRevisionHookMakesTheNextOpenDownload) {
  ReplaceHost();
  host().harness().Install();
  StartWithDisk();
  const standin::RemoteAccount account(host(), scenarios::kDiskKey, id_);
  const auto path = account.Resolve("/Doc.pdf");
  const std::string uri_text = *path->ToText();
  const std::string item_uri = uri_text.substr(uri_text.find("//") + 1);

  const standin::Cabinet parameters = {{"userIdParam", id_},
                                       {"assetUriParam", item_uri},
                                       {"storageIdParam", std::string(scenarios::kDiskKey)}};
  EXPECT_EQ(host().harness().CallHook("TPC::ChangeRevisionOfFile", parameters), 0);
  const auto reports = host().harness().Reports("TPCacheRevisionReport");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].GetStringOrText("NewRevision"), "-1");
  EXPECT_FALSE(reports[0].GetStringOrText("OldRevision").value_or("").empty());

  service().ClearCounts();
  EXPECT_EQ(Read(), "the service's bytes");
  EXPECT_GT(service().bytes_downloaded(), 0);

  EXPECT_EQ(host().harness().CallHook("TPC::ChangeRevisionOfFile", standin::Cabinet()), 3);
  EXPECT_EQ(host().harness().CallHook("TPC::ChangeRevisionOfFile",
                                      standin::Cabinet{{"userIdParam", id_},
                                                       {"assetUriParam", std::string("/nothing")},
                                                       {"storageIdParam", std::string("disk")}}),
            1);
}

// Only the run that closed the item's last document can tell which version the host's copy is of.
TEST_F(CacheOnDiskTest, TheHostsCopyOfADocumentClosedInAnEarlierRunIsNotKept) {
  const auto hand_in = [&](std::string_view content) {
    standin::Cabinet replace;
    const velmora::ErrorCode error = host::Attempt([&] {
      host::TempFile copy = host::TempFile::Create(host::VelmSupport().GetTempFileSystem());
      copy.Write(content);
      replace = {{"replaceConnectorCache", standin::Pointer{"QBFile", copy.get()}}};
      standin::RemoteAccount(host(), scenarios::kDiskKey, id_)
          .Resolve("/Doc.pdf")
          ->Perform("replaceConnectorCache", replace);
    });
    EXPECT_EQ(error, velmora::kNoError);
    return replace.Get<bool>("replaceConnectorCache") == std::optional(true);
  };
  EXPECT_TRUE(hand_in("the host's copy"));
  RestartAfter([] {});
  EXPECT_FALSE(hand_in("the host's copy, handed in again"));
  EXPECT_EQ(Read(), "the host's copy");
  EXPECT_EQ(service().bytes_downloaded(), 0);
}

// Names that the index or an account brings are used in a path only when they are plain ones.
TEST_F(CacheOnDiskTest, AStoreNeedsPlainNames) {
  const fs::path root = host().paths().user_data_folder() / "CCache" / "A";
  WriteWholeFile(root / "sentinel", "kept");
  WriteWholeFile(root / "disk" / "sentinel", "kept");
  for (const std::string id : {"..", ".", "a/b", "a\\b", "c:", "", "nul"}) {
    SCOPED_TRACE(id);
    const velmora::ErrorCode error = host::Attempt([&] {
      host::TempFile source = host::TempFile::Create(host::VelmSupport().GetTempFileSystem());
      source.Write("bytes");
      CacheManager& cache = GetCacheManager();
      const CacheKey key = {"disk", id, "/file/d0/d1/Doc.pdf/"};
      EXPECT_EQ(cache.StoreFile(key, "v1", source, "0"), StoreResult::kNotStored);
      EXPECT_FALSE(cache.CopyCachedFile(key, source));
      cache.RemoveStore("disk", id);
      cache.Purge("disk", id, {});
    });
    EXPECT_EQ(error, velmora::kNoError);
  }
  EXPECT_EQ(ReadWholeFile(root / "sentinel"), "kept");
  EXPECT_EQ(ReadWholeFile(root / "disk" / "sentinel"), "kept");
  EXPECT_EQ(Read(), "the service's bytes");
}

}  // namespace
}  // namespace cirrolink
