/*
 * Measures one connector's opens, saves, listings, cache index, parsing and peak memory, each
 * against a yardstick, and returns a figure for each. The order of the measurements matters: the
 * cache index takes its model entry from a cache file that earlier work left in the profile, and
 * the parse reads a page that the listing put aside. Opens, saves and listings share one exchange
 * log, which is emptied before a step so that the next take holds that step's requests. A
 * measurement that throws leaves its message in its figure, and the next one still runs. Peak
 * memory is read in child processes of this same program.
 */
#include "bench/connector_bench.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "bench/child_process.h"
#include "core/json/json_value.h"
#include "filesystem/cache/cache_index.h"
#include "standin/curl/curl_transport.h"
#include "standin/host/documents/local_copies.h"

namespace cirrolink::bench {
namespace {

namespace fs = std::filesystem;
using standin::Document;
using standin::RemoteAccount;

// An exception from the work passes through, so failed work yields no time.
double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The work and its yardstick in turns, each first in every other round, so that neither always
// finds the caches warmed by the other.
double Ratio(int round, const std::function<double()>& work,
             const std::function<double()>& yardstick) {
  // With three rounds, rounds 0 and 2 begin with the work and round 1 with the yardstick.
  if (round % 2) {
    const double yardstick_seconds = yardstick();
    return work() / yardstick_seconds;
  }
  // Held in a variable because C++ does not fix which operand of a division is evaluated first.
  const double work_seconds = work();
  return work_seconds / yardstick();
}

// Adds one ratio for each round. When a round throws, the ratios before it stay in the figure and
// the caller records the fault.
void Rounds(int count, Figure& figure, const std::function<double()>& work,
            const std::function<double()>& yardstick) {
  for (int round = 0; round < count; ++round)
    figure.values.push_back(Ratio(round, work, yardstick));
}

void Check(velmora::ErrorCode error, const std::string& what) {
  if (error) throw std::runtime_error(what + ": " + standin::Describe(error));
}

// The error is checked before the result is dereferenced, so a failed open throws with the
// location in its message.
Document OpenDocument(const RemoteAccount& account, const std::string& location) {
  auto document = account.Open(location);
  Check(document.error(), "cannot open " + location);
  return *std::move(document);
}

// The request that fetched the content, or the first of the redirects that led to it.
const Exchange& DownloadRequest(const Exchanges& exchanges) {
  // First the content reply with the most bytes is picked, then the log is walked backwards
  // through the redirects. If A redirects to B and B to C, which holds the content, the walk goes
  // from C to B to A and returns A. One pass is enough because a request is logged before those
  // that its redirect leads to. The result points into the given exchanges, which must outlive it.
  const Exchange* content = nullptr;
  for (const auto& exchange : exchanges) {
    if (exchange->is_content_reply() &&
        (!content || exchange->bytes_received > content->bytes_received)) {
      content = exchange.get();
    }
  }
  if (!content) throw std::runtime_error("the open downloaded nothing");
  for (auto it = exchanges.rbegin(); it != exchanges.rend(); ++it) {
    const auto location = (*it)->reply_headers.find("Location");
    // The Location must equal the URL of the request reached so far, character for character.
    if ((*it)->status / 100 == 3 && location != (*it)->reply_headers.end() &&
        location->second == content->url) {
      content = it->get();
    }
  }
  return *content;
}

// One connector's measurements, with an account and a scratch folder of its own. It holds the
// bench by reference, so the bench must outlive it.
class ConnectorRun {
 public:
  ConnectorRun(Bench& bench, const std::string& key)
      : bench_(bench),
        key_(key),
        account_(bench.host, key, AddAccount(bench.host, key)),
        scratch_(bench.places.scratch / key) {
    fs::create_directories(scratch_);
  }

  std::vector<Figure> Measure() {
    std::vector<Figure> figures;
    // Runs one measurement and adds its figure whether or not it threw, so a failure shows up as a
    // row with a fault.
    const auto add = [&](Figure figure, const std::function<void(Figure&)>& measure) {
      figure.connector = key_;
      try {
        measure(figure);
      } catch (const std::exception& error) {
        figure.fault = error.what();
      }
      figures.push_back(std::move(figure));
    };
    Figure first_open{.work = "first open, 64 MiB",
                      .yardstick = "libcurl alone downloading it to a file",
                      .at_most = 1.5};
    Figure reopen{.work = "reopen unchanged, 64 MiB",
                  .yardstick = "one plain copy of the file",
                  .at_most = 2};
    try {
      // Both figures come from the same rounds, so a throw marks both as faults. They are added
      // apart, with the save between them.
      MeasureOpens(first_open, reopen);
    } catch (const std::exception& error) {
      first_open.fault = reopen.fault = error.what();
    }
    first_open.connector = reopen.connector = key_;
    figures.push_back(first_open);
    add({.work = "save, 64 MiB",
         .yardstick = "libcurl alone sending the same requests",
         .at_most = key_ == "box" ? 2.0 : 1.5},
        [&](Figure& figure) { MeasureSave(figure); });
    figures.push_back(reopen);
    // Ten times the children may take up to twelve times as long. Linear growth gives a ratio near
    // 10, quadratic growth one near 100. The cache index below is judged in the same way.
    add({.work = "list 10,000 children", .yardstick = "list 1,000", .at_most = 12},
        [&](Figure& figure) { MeasureListing(figure); });
    add({.work = "load a cache index of 100,000 entries",
         .yardstick = "one of 10,000",
         .at_most = 12},
        [&](Figure& figure) { MeasureCacheIndex(figure); });
    add({.work = "parse a listing page of 1,000 entries",
         .yardstick = "nlohmann-json",
         .at_most = 1},
        [&](Figure& figure) { MeasureParse(figure); });
    add({.work = PeakWork(), .yardstick = "the idle host", .at_most = 32, .in_mib = true},
        [&](Figure& figure) { MeasurePeakMemory(figure); });
    return figures;
  }

 private:
  // Sizes that are not whole GiB are told in MiB: 1536 MiB stays "1536 MiB", while 2048 MiB
  // becomes "2 GiB".
  std::string PeakWork() const {
    const std::int64_t size = bench_.options.large_size();
    constexpr std::int64_t kGiB = 1024 * kMiB;
    return "peak memory, open and save of " + (size % kGiB ? std::to_string(size / kMiB) + " MiB"
                                                           : std::to_string(size / kGiB) + " GiB");
  }

  // Each round opens a document of which the account's cache holds nothing, and then opens it
  // again. An open that is not measured goes first: what a service does once for a document, such
  // as reckoning its hashes on the first ask, and the warming of a fresh connection are no part of
  // what an open costs.
  void MeasureOpens(Figure& first_open, Figure& reopen) {
    const fs::path downloaded = scratch_ / "downloaded.pdf";
    const fs::path copied = scratch_ / "copied.pdf";
    std::uint64_t content_moved = 0;
    PurgeCache();
    Check(OpenDocument(account_, kFirstOpenDocument).Close(),
          std::string("cannot close ") + kFirstOpenDocument);
    for (int round = 0; round < bench_.options.rounds(); ++round) {
      const std::string location = kFirstOpenDocument;
      PurgeCache();
      std::optional<Exchanges> opened;
      const auto open = [&] {
        // Drops what was logged before, so that the take below holds this open's requests and no
        // others.
        bench_.log.Take();
        double seconds = 0;
        {
          std::optional<Document> document;
          seconds = Seconds([&] { document.emplace(OpenDocument(account_, location)); });
          Check(document->Close(), "cannot close " + location);
        }
        // Taken after the close, so requests made while closing are counted as well, though their
        // time is not.
        opened = bench_.log.Take();
        return seconds;
      };
      const auto download = [&] {
        // Its request is known once the module has made it.
        if (!opened) throw std::logic_error("the download comes after the open");
        const Exchange& request = DownloadRequest(*opened);
        // Removed outside the timing, so each download starts without the last round's file.
        fs::remove(downloaded);
        std::uint64_t bytes = 0;
        const double seconds =
            Seconds([&] { bytes = bench_.curl.DownloadToFile(request, downloaded); });
        if (bytes != kDocumentSize) throw std::runtime_error("libcurl downloaded a short document");
        return seconds;
      };
      // Ratio is not used here: the download repeats a request that this very open logged, so the
      // open has to go first in every round.
      const double open_seconds = open();
      first_open.values.push_back(open_seconds / download());

      const auto reopen_work = [&] {
        const double seconds = open();
        // The open has just replaced the logged exchanges with those of the reopen, so the sum
        // covers reopens alone.
        content_moved += ExchangeLog::ContentBytes(*opened);
        return seconds;
      };
      const auto copy = [&] {
        // copy_file fails by default when its target exists, so the last round's copy has to go
        // first.
        fs::remove(copied);
        return Seconds([&] { fs::copy_file(downloaded, copied); });
      };
      // The order may alternate here, since the copy needs nothing from the reopen: its source is
      // the file that this round's download left.
      reopen.values.push_back(Ratio(round, reopen_work, copy));
    }
    reopen.note = std::to_string(content_moved) + " bytes of content transferred";
    // The sum runs over all rounds, so a single byte of content in one reopen makes the figure a
    // miss, however fast the reopens were.
    if (content_moved > 0) reopen.fault = "a reopen transferred content";
  }

  void PurgeCache() {
    standin::Cabinet parameters;
    parameters.Put("connectorKey", key_);
    parameters.Put("accountId", account_.id());
    Check(account_.file_system().Perform("PurgeConnectorCache", parameters),
          "cannot purge the cache");
  }

  void MeasureSave(Figure& figure) {
    // What libcurl sends again: the requests of a save of another document, so that nothing that
    // the replays change is seen by the module's own document.
    Exchanges recorded;
    {
      Document replayed = OpenDocument(account_, kReplayedDocument);
      // Drops the requests of the open, so that the recording holds those of the save alone.
      bench_.log.Take();
      bench_.log.Capture(true);
      // The result is checked only after capturing has been switched off and the log taken, so a
      // save that returns an error does not leave capturing on for later measurements.
      const velmora::ErrorCode saved = replayed.Save();
      bench_.log.Capture(false);
      recorded = bench_.log.Take();
      Check(saved, "cannot save the recorded document");
      Check(replayed.Close(), "cannot close the recorded document");
    }
    Replay(bench_.curl, recorded);  // Once untimed, as the module's first save below.

    // One document stays open through all rounds, so opening it is not timed. The first save is
    // left out of the figure too.
    Document document = OpenDocument(account_, kSavedDocument);
    Check(document.Save(), "cannot save");
    Rounds(
        bench_.options.rounds(), figure,
        [&] {
          velmora::ErrorCode saved = velmora::kNoError;
          const double seconds = Seconds([&] { saved = document.Save(); });
          Check(saved, "cannot save");
          return seconds;
        },
        [&] { return Seconds([&] { Replay(bench_.curl, recorded); }); });
    figure.note = std::to_string(recorded.size()) + " requests";
    Check(document.Close(), "cannot close the saved document");
  }

  void MeasureListing(Figure& figure) {
    // A path that has been listed keeps what it was told for a while; each listing has a new one.
    const auto text_of = [&](const std::string& location) {
      const auto folder = account_.Resolve(location);
      Check(folder.error(), "cannot find " + location);
      return *folder->ToText();
    };
    const std::string large = text_of(ListedFolder(10'000));
    const std::string small = text_of(ListedFolder(1'000));
    const auto fresh = [&](const std::string& text) {
      auto folder = account_.PathFromText(text);
      Check(folder.error(), "cannot make the path " + text);
      return *std::move(folder);
    };
    const auto list = [&](const std::string& text, std::size_t children) {
      // Made before the clock starts, so that the time is that of the listing alone.
      const standin::RemotePath folder = fresh(text);
      bench_.log.Take();
      std::size_t listed = 0;
      const double seconds = Seconds([&] {
        const auto entries = folder.List();
        Check(entries.error(), "cannot list");
        listed = entries->size();
      });
      if (listed != children) throw std::runtime_error("a listing missed children");
      // An empty log means that the listing was answered without a request, and its time would say
      // nothing about listing from the service.
      if (bench_.log.Take().empty())
        throw std::runtime_error("a listing asked the service nothing");
      return seconds;
    };
    Rounds(
        bench_.options.rounds(), figure, [&] { return list(large, 10'000); },
        [&] { return list(small, 1'000); });

    // A page of the small folder, for the parse below.
    bench_.log.Take();
    bench_.log.Capture(true);
    const auto entries = fresh(small).List();
    bench_.log.Capture(false);
    Check(entries.error(), "cannot list");
    // Set as the last step: if anything above throws, the page stays empty and the parse reports
    // that it had none.
    page_ = PageOf(bench_.log.Take(), 1'000);
  }

  // The longest page of the listing, written as the service writes it. When the service gives
  // fewer, its entries are repeated up to `entries`.
  static std::string PageOf(const Exchanges& exchanges, std::size_t entries) {
    std::optional<nlohmann::json> page;
    std::string member;
    for (const auto& exchange : exchanges) {
      // A reply over the capture limit has lost its body and is passed over here.
      if (!exchange->reply_body || exchange->status != 200) continue;
      // With exceptions turned off, text that is not JSON gives a discarded value, which the next
      // check skips.
      auto json = nlohmann::json::parse(*exchange->reply_body, nullptr, false);
      if (!json.is_object()) continue;
      for (const auto& [key, value] : json.items()) {
        // Looks at arrays directly inside the top object and keeps the longest. On a tie the
        // earlier page stays.
        if (value.is_array() && (!page || value.size() > (*page)[member].size())) {
          member = key;
          // The whole object is kept, not just the array, so the members around the list are
          // parsed too.
          page = json;
        }
      }
    }
    if (!page || (*page)[member].empty()) throw std::runtime_error("the listing had no page");
    nlohmann::json& listed = (*page)[member];
    // Appended entries are themselves copied in turn. A page of 200 grows to 1,000 with i running
    // from 0 to 799, and i stays below the size because each step adds one entry. A page that is
    // already long enough is left as it is.
    for (std::size_t i = 0; listed.size() < entries; ++i) listed.push_back(listed[i]);
    // The -1 keeps everything on one line, and true writes characters beyond ASCII as escapes.
    return page->dump(-1, ' ', true);
  }

  void MeasureParse(Figure& figure) {
    if (page_.empty()) throw std::runtime_error("no listing page was had");
    // A parse that stops at one of its bounds still answers an object: the page must read whole.
    if (!ParseCompleteJson(page_))
      throw std::runtime_error("the module reads the page only in part");
    // One timing covers twenty parses. Both sides do the same number, so the ratio is still that
    // of a single parse.
    constexpr int kParses = 20;
    Rounds(
        bench_.options.rounds() * 3, figure,
        [&] {
          return Seconds([&] {
            for (int i = 0; i < kParses; ++i) {
              // The type is checked inside the timing on both sides, so that each pays for a check
              // of its result.
              if (GetJsonType(ParseJsonDocument(page_), "") != JsonType::kObject) {
                throw std::runtime_error("the module did not read the page");
              }
            }
          });
        },
        [&] {
          return Seconds([&] {
            for (int i = 0; i < kParses; ++i) {
              if (!nlohmann::json::parse(page_).is_object()) {
                throw std::runtime_error("nlohmann-json did not read the page");
              }
            }
          });
        });
    figure.note = std::to_string(page_.size() / 1024) + " KiB";
  }

  // Indexes of entries shaped as this connector's own, each of another item.
  void MeasureCacheIndex(Figure& figure) {
    // A real entry serves as the model, so the connector must have cached something before this
    // runs.
    const CacheEntry model = CachedEntry();
    const auto write = [&](int count) {
      CacheIndex index;
      CacheIndex::FileNames discarded;
      for (int i = 0; i < count; ++i) {
        CacheEntry entry = model;
        const std::string serial = std::to_string(i);
        // The serial goes into the middle of the address, which keeps its beginning and end. In an
        // address of 10 characters, entry 7 puts "7" after the fifth. Together with the prefix on
        // the file name this sets the entries apart, and the count checked after loading relies on
        // that.
        entry.Uri.insert(entry.Uri.size() / 2, serial);
        entry.fileNameOnDisc = serial + "-" + entry.fileNameOnDisc;
        index.Add(std::move(entry), discarded);
      }
      const fs::path file = scratch_ / ("Cache-" + std::to_string(count) + ".json");
      // The temporary stream closes at the end of this statement, so the file is complete before
      // its path is returned.
      std::ofstream(file, std::ios::binary) << index.Serialize();
      return file;
    };
    const fs::path large = write(100'000);
    const fs::path small = write(10'000);
    const auto load = [](const fs::path& file, std::size_t count) {
      // The time covers reading the file as well as parsing it, for both sizes.
      return Seconds([&] {
        std::string text(fs::file_size(file), '\0');
        std::ifstream(file, std::ios::binary).read(text.data(), std::ssize(text));
        const std::optional<CacheIndex> index = CacheIndex::Parse(text);
        if (!index || index->entries().size() != count) {
          throw std::runtime_error("the index lost entries");
        }
      });
    };
    Rounds(
        bench_.options.rounds(), figure, [&] { return load(large, 100'000); },
        [&] { return load(small, 10'000); });
  }

  // Returns a copy of the first entry in the first index found that parses and is not empty.
  // Throws when the profile holds none for this connector.
  CacheEntry CachedEntry() const {
    for (const auto& file : fs::recursive_directory_iterator(bench_.host.profile())) {
      if (file.path().filename() != "Cache.json" ||
          file.path().string().find("/" + key_ + "/") == std::string::npos) {
        continue;
      }
      std::ifstream in(file.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const std::optional<CacheIndex> index = CacheIndex::Parse(text.str());
      if (index && !index->entries().empty()) return index->entries().front();
    }
    throw std::runtime_error("the connector cached nothing");
  }

  void MeasurePeakMemory(Figure& figure) {
    const fs::path local = scratch_ / "large.pdf";
    {
      // Sparse: the bytes cost the disk nothing here, and still cross the wire.
      const int file = ::open(local.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
      if (file < 0 || ftruncate(file, bench_.options.large_size()) != 0) {
        throw std::runtime_error("cannot make the large document");
      }
      ::close(file);
    }
    // The child that does the work opens this document from the service, so it must be there
    // before the child starts.
    Check(standin::UploadDocument(account_, local, kLargeDocument).error,
          "cannot upload " + local.string());
    fs::remove(local);

    // Runs this program again as a child and reads the number that it leaves in its scratch
    // folder. The arguments must keep the order in which main reads them: mode, key, sandbox
    // folder, scratch folder.
    const auto peak = [&](bool idle) {
      const Finished child = RunToEnd({bench_.places.program.string(), "--memory-child",
                                       idle ? "idle" : "work", key_, bench_.places.sandbox.string(),
                                       (scratch_ / (idle ? "idle" : "work")).string()});
      if (child.exit_status != 0) throw std::runtime_error("the measured host failed");
      long peak_kib = 0;
      if (!(std::ifstream(scratch_ / (idle ? "idle" : "work") / "peak") >> peak_kib)) {
        throw std::runtime_error("the measured host did not tell its peak");
      }
      return peak_kib;
    };
    // Two processes are needed because a high-water mark does not fall again when memory is freed.
    const long idle = peak(true);
    const long work = peak(false);
    fs::remove_all(scratch_ / "idle");
    fs::remove_all(scratch_ / "work");
    // The peaks are in KiB: 61,440 at work and 40,960 idle give 20,480 / 1024 = 20 MiB. This is
    // the figure's one value, so it is also its median.
    figure.values.push_back(static_cast<double>(work - idle) / 1024);
    figure.note = std::to_string(idle / 1024) + " MiB idle";
    // Leaves the document in place but empty, so its bytes do not stay with the service after the
    // measurement.
    Check(account_.Write(kLargeDocument, ""), "cannot empty the large document");
  }

  Bench& bench_;
  std::string key_;
  RemoteAccount account_;
  fs::path scratch_;
  // The listing page for the parse, empty until the listing has been measured.
  std::string page_;
};

}  // namespace

// A failure to sign in happens in the constructor, outside the handling of single figures, and so
// reaches the caller.
std::vector<Figure> MeasureConnector(Bench& bench, const std::string& key) {
  return ConnectorRun(bench, key).Measure();
}

// Both modes start the host and sign in, so the difference between their peaks is what the
// document work adds. The transport is used without the exchange log, which therefore takes no
// part in the peak.
int RunMemoryChild(const Places& places, const std::string& key, bool idle) {
  standin::Host host(places.scratch);
  StartHost(host, places,
            standin::MakeCurlTransport({standin::SandboxRoute::FromFolder(places.sandbox)}));
  const RemoteAccount account(host, key, AddAccount(host, key));
  if (!idle) {
    Document document = OpenDocument(account, kLargeDocument);
    Check(document.Save(), "cannot save the large document");
    Check(document.Close(), "cannot close the large document");
  }
  host.Unload();
  // After exec, the high-water mark is this program's own.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) {
      // For a line such as "VmHWM:   40960 kB", dropping six characters removes the label, and
      // stol skips the blanks and stops before the unit, giving 40960.
      std::ofstream(places.scratch / "peak") << std::stol(line.substr(6));
      return 0;
    }
  }
  // No such line was found. The parent takes a status other than 0 as a failed measurement.
  return 1;
}

}  // namespace cirrolink::bench
