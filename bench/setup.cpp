/*
 * Prepares what a benchmark run needs: seed documents on disk, a host that answers prompts by
 * itself, and signed-in accounts. MakeSeed works on files alone, while AddAccount takes a host
 * that StartHost has made ready. The generated contents depend on nothing but the sizes, so runs
 * can be compared.
 */
#include "bench/setup.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace cirrolink::bench {
namespace {

namespace fs = std::filesystem;

// Numbers of files; each gets a folder in MakeSeed, and ListedFolder names one that exists for
// these values alone.
constexpr int kListings[] = {1'000, 10'000};

// Seeding the generator with the size gives equal bytes for equal sizes. Blocks of 1 MiB are
// written and the last is cut short: 2.5 MiB goes out as 1, 1 and 0.5.
void WriteRandomBytes(const fs::path& file, std::int64_t size) {
  std::ofstream out(file, std::ios::binary);
  // Also throws at once if the file could not be opened, because the stream's failed state is
  // checked when the mask is set.
  out.exceptions(std::ios::failbit | std::ios::badbit);
  std::mt19937_64 random(size);
  std::vector<std::uint64_t> block(kMiB / sizeof(std::uint64_t));
  for (std::int64_t written = 0; written < size; written += kMiB) {
    for (auto& word : block) word = random();
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(std::min<std::int64_t>(kMiB, size - written)));
  }
}

}  // namespace

std::string ListedFolder(int children) { return "/bench/list-" + std::to_string(children); }

void MakeSeed(const fs::path& folder) {
  const fs::path documents = folder / "bench";
  fs::create_directories(documents);
  const fs::path first = documents / "save-a.pdf";
  WriteRandomBytes(first, kDocumentSize);
  // copy_file throws when its target exists, so `folder` must not hold an earlier seed.
  fs::copy_file(first, documents / "save-b.pdf");
  fs::copy_file(first, documents / "open.pdf");
  for (const int children : kListings) {
    const fs::path listed = documents / ("list-" + std::to_string(children));
    fs::create_directories(listed);
    for (int i = 0; i < children; ++i) {
      std::ofstream(listed / ("Quarterly report " + std::to_string(i) + ".pdf")) << "%PDF-1.7\n";
    }
  }
}

void StartHost(standin::Host& host, const Places& places, standin::http::Handler transport) {
  // As a host does that signs business accounts in through the v2 endpoints.
  host.settings().resource_check_for_onedrive_business = true;
  host.web().UseSandbox(std::move(transport));
  // A user who agrees: to check a SharePoint document out when it is opened, or in when it is
  // closed, with what its dialog proposes.
  host.alerts().on_alert = [](const standin::Alert&) { return 1; };
  host.dialogs().on_dialog = [](standin::Dialog& dialog) { dialog.Press(velmora::kItemOk); };
  // Loading comes last, so that whatever the module requests or asks while it initialises already
  // meets the sandbox and the answers above.
  host.Load(places.module);
  host.Initialise();
}

std::string AddAccount(standin::Host& host, const std::string& key) {
  standin::Cabinet parameters;
  // This connector is given the site to sign in to; for the other keys the cabinet stays empty.
  if (key == "sharepoint") {
    parameters.Put("sharepointSite",
                   standin::Text{"https://example.sharepoint.com/sites/Team/Shared%20Documents/"
                                 "Forms/AllItems.aspx"});
  }
  const auto id = host.accounts().Add(key, parameters);
  if (!id) throw std::runtime_error("the sign-in to " + key + " failed");
  return *id;
}

}  // namespace cirrolink::bench
