// The fault sweep. The road that a user takes with a document (sign in, list its folder, open it,
// change it, save it, open it again) is walked once without a fault, to count its requests and the
// host's file operations; then, for every N and every kind of fault, it is walked afresh with the
// Nth of them going wrong. After each walk:
// - what said it was done read or stored the right bytes;
// - the service holds the old version of the document or the new one, whole, and every other file
//   as it was; the old one after a failed save, when the fault kept its request from having its
//   effect;
// - a save whose request stored the new version is done, in the document and in no copy, whatever
//   befell the reply;
// - nothing is left over: no handle, and no temporary file unless the call that failed was the one
//   that would have removed it;
// - with the fault lifted, the road can be walked to its end, signing in again.
//
// The road makes 13 to 30 requests and about 80 file operations, few of them alike, so nearly every
// N is taken: only runs of more than three like calls are sampled (see PositionsToFail). Each run
// starts the module afresh, and costs about a tenth of a second in the debug build: a connector's
// two sweeps take 5 to 40 seconds, and all of them together under 2 minutes at CI's two jobs.

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "filesystem/cache/cache_index.h"
#include "standin/host/documents/remote_account.h"
#include "tests/scenarios/scenarios.h"

namespace cirrolink::scenarios {
namespace {

using testing::AnyOf;
using testing::Eq;
using testing::Optional;
using testing::UnorderedElementsAreArray;

constexpr char kFolder[] = "Plans";
constexpr char kDocument[] = "Plans/Plan.pdf";
constexpr char kOld[] = "%PDF-1.7 the old version";
constexpr char kNew[] = "%PDF-1.7 the new version, longer than the old one";
constexpr char kNewer[] = "%PDF-1.7 the version saved once the fault was gone";
// The drive before the road, with two files of someone else's.
const std::map<std::string, std::string> kDrive = {
    {kDocument, kOld},
    {"Plans/Budget.pdf", "%PDF-1.7 someone else's budget"},
    {"Other.pdf", "%PDF-1.7 someone else's letter"},
};

// A sweep that keeps failing has shown what it can.
constexpr int kMostFailingRuns = 5;

std::string Location(std::string_view path) { return "/" + std::string(path); }

int FailureCount() {
  return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// What came of one walk along the road.
struct Walk {
  std::vector<std::string> done;  // The steps that were done, in order.
  std::string failed;             // The step that was not, if any; the road ends there.
  // The item that holds the new content, when the save said that it was done.
  std::optional<std::string> saved_at;

  bool finished() const { return failed.empty(); }
  std::string Describe() const {
    std::string text = "done:";
    for (const std::string& step : done) text += " " + step;
    return finished() ? text : text + "; failed: " + failed;
  }
};

}  // namespace

// One fault of the sweep.
struct Strike {
  std::string what;  // As the trace shows it: "request 3 (GET https://a.test/b) answers 500".
  // Sets the fault up, or answers false when it cannot be had.
  std::function<bool()> inject;
  // The call that fails only removes what is no longer needed, or makes the path of that.
  bool cleans_up = false;
  // The fault keeps the request from having its effect.
  bool stops_request = false;
  // The request stores the new version of the document.
  bool stores_document = false;
};

// Walks the road in the scenario's host, and checks every step that says it is done against the
// service's tree.
class FaultSweep {
 public:
  // What one walk without a fault asks of the service and of the host, in order.
  struct Calls {
    std::vector<std::string> requests;
    std::vector<bool> stores_document;  // Of each request; empty when that is not known.
    std::vector<std::string> file_operations;
  };

  explicit FaultSweep(ConnectorScenario& scenario) : scenario_(scenario) {}

  // On the host that the scenario has started.
  Calls WalkWithoutAFault() {
    LayOutTheDrive();
    const std::size_t requests = connector().requests().size();
    const std::size_t operations = host().faults().file_operation_names().size();
    const Walk walk = Take(kNew);
    EXPECT_TRUE(walk.finished()) << walk.Describe();
    EXPECT_EQ(tree().Read(kDocument), kNew);

    Calls calls;
    calls.requests = connector().requests();
    calls.requests.erase(calls.requests.begin(), calls.requests.begin() + requests);
    calls.stores_document = connector().RequestsCarrying(kNew);
    if (!calls.stores_document.empty()) {
      calls.stores_document.erase(calls.stores_document.begin(),
                                  calls.stores_document.begin() + requests);
    }
    const auto& names = host().faults().file_operation_names();
    calls.file_operations.assign(names.begin() + operations, names.end());
    return calls;
  }

  // Walks the road from a fresh start with the fault, and then again without it. Answers false
  // when the fault cannot be had. Walks nothing once the sweep has failed often enough.
  bool Run(const Strike& strike) {
    if (failing_runs_ >= kMostFailingRuns) return true;
    SCOPED_TRACE(strike.what);
    const int failures = FailureCount();

    scenario_.StartAfresh();
    LayOutTheDrive();
    if (!strike.inject()) return false;
    const Walk walk = Take(kNew);
    {
      SCOPED_TRACE(walk.Describe());
      EXPECT_GT(connector().requests_hit() + host().faults().struck(), 0) << "the fault struck";
      CheckTheDrive();
      if (strike.stops_request && walk.failed.starts_with("save ")) {
        EXPECT_EQ(tree().Read(kDocument), kOld) << "a save that failed has stored nothing";
      }
      if (strike.stores_document && !strike.stops_request) {
        EXPECT_EQ(walk.saved_at, kDocument) << "a save that the service stored is done";
        EXPECT_EQ(tree().Snapshot().size(), kDrive.size()) << "and it made no copy";
      }
      if (strike.cleans_up) {
        scenario_.AllowLeftoverTempFiles();
      } else {
        CheckTheCache();
      }

      host().faults().Clear();
      connector().ClearFaults();
      const Walk again = Take(kNewer);
      EXPECT_TRUE(again.finished()) << "with the fault lifted: " << again.Describe();
      EXPECT_EQ(again.saved_at, kDocument);
      EXPECT_EQ(tree().Read(kDocument), kNewer);
      if (!strike.cleans_up) CheckTheCache();
    }
    // The checks of the host's end, under the trace of this run.
    scenario_.ReplaceHost(HostTest::Profile::kEmpty);
    if (FailureCount() > failures) ++failing_runs_;
    return true;
  }

 private:
  standin::Host& host() { return scenario_.host(); }
  ScenarioConnector& connector() { return scenario_.connector(); }
  standin::ItemTree& tree() { return scenario_.tree(); }

  void LayOutTheDrive() {
    for (const auto& [path, bytes] : kDrive) tree().Put(path, bytes);
  }

  Walk Take(const std::string& content) {
    Walk walk;
    const auto step = [&](const char* name, velmora::ErrorCode error) {
      if (error == velmora::kNoError) {
        walk.done.emplace_back(name);
      } else {
        walk.failed = std::string(name) + " (" + standin::Describe(error) + ")";
      }
      return error == velmora::kNoError;
    };

    std::optional<std::string> id;
    try {
      id = connector().AddAccount(host(), 0);
    } catch (const std::runtime_error&) {
    }
    if (!id) {
      walk.failed = "sign-in";
      return walk;
    }
    walk.done.emplace_back("sign-in");
    const standin::RemoteAccount account = scenario_.AccountOf(*id);

    const auto folder = account.Resolve(Location(kFolder));
    const auto names = folder ? folder->ListNames() : standin::HostError{folder.error()};
    if (!step("listing", names.error())) return walk;
    EXPECT_THAT(*names, UnorderedElementsAreArray(tree().List(kFolder))) << "the listing";

    auto document = account.Open(Location(kDocument));
    const auto read = document ? document->ReadAll() : standin::HostError{document.error()};
    if (!step("opening", read.error())) return walk;
    EXPECT_EQ(*read, tree().Read(kDocument)) << "what the opening read";

    if (!step("change", document->Replace(content))) return walk;
    const velmora::ErrorCode saved = document->Save();
    if (saved == velmora::kNoError) {
      const auto name = document->path().Name();
      walk.saved_at = std::string(kFolder) + "/" + (name ? *name : "?");
      EXPECT_THAT(tree().Read(*walk.saved_at), Optional(Eq(content)))
          << "what the save said that it had stored, at " << *walk.saved_at;
    }
    document->Close();
    if (!step("save", saved)) return walk;

    // Read before the close, which may change the item: SharePoint's may discard a check-out.
    auto reopened = account.Open(Location(kDocument));
    const auto reread = reopened ? reopened->ReadAll() : standin::HostError{reopened.error()};
    if (reread) {
      EXPECT_EQ(*reread, tree().Read(kDocument)) << "what the reopening read";
    }
    if (reopened) reopened->Close();
    if (!step("reopening", reread.error())) return walk;
    return walk;
  }

  // The document is in its old version or its new one, every other file is as it was, and any
  // file that was added is a copy of the new version.
  void CheckTheDrive() {
    const std::map<std::string, std::string> now = tree().Snapshot();
    for (const auto& [path, bytes] : kDrive) {
      const auto found = now.find(path);
      ASSERT_NE(found, now.end()) << path << " is gone";
      if (path == kDocument) {
        EXPECT_THAT(found->second, AnyOf(Eq(kOld), Eq(kNew))) << "the document";
      } else {
        EXPECT_EQ(found->second, bytes) << path;
      }
    }
    for (const auto& [path, bytes] : now) {
      if (!kDrive.contains(path)) {
        EXPECT_EQ(bytes, kNew) << "the added " << path;
      }
    }
  }

  // Every copy in the module's cache is one that its index names.
  void CheckTheCache() {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(host().profile())) {
      if (!entry.is_directory() || entry.path().filename() != "Files") continue;
      std::set<std::string> named;
      if (const fs::path index = entry.path().parent_path() / "Cache.json"; fs::exists(index)) {
        const CacheIndex parsed = CacheIndex::Parse(ReadWholeFile(index)).value();
        for (const CacheEntry& cached : parsed.entries()) {
          named.insert(cached.fileNameOnDisc);
        }
      }
      for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
        EXPECT_TRUE(named.contains(file.path().filename().string()))
            << "the cache holds a copy that its index does not name: " << file.path();
      }
    }
  }

  ConnectorScenario& scenario_;
  int failing_runs_ = 0;
};

namespace {

struct RequestFaultKind {
  RequestFault fault;
  const char* what;
  bool stops_request;
};

constexpr RequestFaultKind kRequestFaults[] = {
    {RequestFault::kNoConnection, "finds no connection", true},
    {RequestFault::kServerError, "answers 500", true},
    {RequestFault::kUnauthorized, "answers 401", true},
    {RequestFault::kBrokenOff, "has its reply break off", false},
    {RequestFault::kGarbled, "has its reply's JSON cut short", false},
};

// The positions, from 1, of the calls to fail. Of a run of more than three like calls (a listing's
// pages, the blocks of a copy) only the first, the second and the last are taken: what fails in
// the middle of a loop fails as it does at its second turn.
std::vector<int> PositionsToFail(const std::vector<std::string>& calls) {
  std::vector<int> positions;
  const int count = static_cast<int>(calls.size());
  for (int first = 0, end = 0; first < count; first = end) {
    while (end < count && calls[end] == calls[first]) ++end;
    for (int i = first; i < end; ++i) {
      if (i - first < 2 || i == end - 1) positions.push_back(i + 1);
    }
  }
  return positions;
}

std::string Ordinal(int n, const std::vector<std::string>& calls) {
  return std::to_string(n) + " of " + std::to_string(calls.size()) + " (" + calls[n - 1] + ")";
}

}  // namespace

TEST_P(ConnectorScenario, EveryRequestOfTheRoadMayFail) {
  FaultSweep sweep(*this);
  const FaultSweep::Calls calls = sweep.WalkWithoutAFault();
  const std::vector<std::string>& requests = calls.requests;
  ASSERT_FALSE(requests.empty());
  for (const RequestFaultKind& kind : kRequestFaults) {
    for (const int n : PositionsToFail(requests)) {
      const bool stores = n <= std::ssize(calls.stores_document) && calls.stores_document[n - 1];
      const Strike strike = {.what = "request " + Ordinal(n, requests) + " " + kind.what,
                             .inject = [&] { return connector().InjectAt(n, kind.fault); },
                             .stops_request = kind.stops_request,
                             .stores_document = stores};
      if (!sweep.Run(strike)) break;
    }
  }
}

TEST_P(ConnectorScenario, EveryFileOperationOfTheRoadMayFail) {
  FaultSweep sweep(*this);
  const std::vector<std::string> operations = sweep.WalkWithoutAFault().file_operations;
  ASSERT_FALSE(operations.empty());
  const auto is_removal = [&](int n) {
    return n <= std::ssize(operations) &&
           (operations[n - 1] == "RemoveFile" || operations[n - 1] == "RemoveFolder");
  };
  for (const int n : PositionsToFail(operations)) {
    const Strike strike = {
        "file operation " + Ordinal(n, operations) + " fails",
        [&] {
          host().faults().FailFileOperation(n);
          return true;
        },
        is_removal(n) || (operations[n - 1] == "CreatePathFromSpec" && is_removal(n + 1))};
    sweep.Run(strike);
  }
}

}  // namespace cirrolink::scenarios
