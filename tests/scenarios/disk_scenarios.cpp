// The scenarios on the disk connector, which is linked into this program in place of the five.

#include <utility>

#include "tests/scenarios/disk_connector.h"
#include "tests/scenarios/scenarios.h"

namespace cirrolink::scenarios {
namespace {

// AddAccount uses its user number as an index here, so a scenario may pass only 0 or 1.
const DiskUser kUsers[] = {{"u-ada", "Ada Lovelace"}, {"u-alan", "Alan Turing"}};

class DiskConnector final : public ScenarioConnector {
 public:
  explicit DiskConnector(const std::filesystem::path& folder) : service_(folder) {}

  std::string key() const override { return kDiskKey; }

  void Start(standin::Host& host) override { StartWithDiskConnector(host, service_); }

  std::string AddAccount(standin::Host& host, int user) override {
    // Set before the account is added, because SignIn takes no user: the tokens go to whichever
    // one the service holds.
    service_.SignInAs(kUsers[user]);
    const auto id = host.accounts().Add(kDiskKey);
    // The fault sweep catches std::runtime_error and counts it as a failed sign-in step.
    if (!id) throw std::runtime_error("the sign-in failed");
    return *id;
  }

  standin::ItemTree& tree() override { return service_.tree(); }
  void SetPageSize(std::size_t size) override { service_.SetPageSize(size); }

  bool Inject(Fault fault) override {
    switch (fault) {
      // Both come to the same here: the next call with an old access token is refused, while its
      // refresh token still gets a new one.
      case Fault::kExpiringToken:
      case Fault::kUnauthorized:
        service_.ExpireAccessTokens();
        break;
      case Fault::kNoConnection:
        service_.SetOffline(true);
        break;
      case Fault::kDriveFull:
        tree().SetQuota(tree().used());
        break;
      case Fault::kShortDownloads:
        return false;  // The disk's calls hand over the content without framing.
      case Fault::kGrantRevoked:
        return false;  // The disk's grants cannot be revoked.
      case Fault::kEndlessListing:
      case Fault::kForeignNextLink:
        return false;  // The disk lists what it holds.
    }
    return true;
  }

  // Counts n from the next call: after 7 calls, an n of 3 refuses call 10 and no other. A false
  // tells the fault sweep to drop that kind of fault.
  bool InjectAt(int n, RequestFault fault) override {
    switch (fault) {
      case RequestFault::kNoConnection:
        service_.RefuseAt(n, DiskRefusal::kNoConnection);
        return true;
      case RequestFault::kUnauthorized:
        service_.RefuseAt(n, DiskRefusal::kUnauthorized);
        return true;
      case RequestFault::kServerError:
      case RequestFault::kBrokenOff:
      case RequestFault::kGarbled:
        return false;  // The disk's calls have no status and no reply.
    }
    return false;
  }

  // Access tokens that were expired stay gone; the account has to refresh or sign in again.
  void ClearFaults() override {
    service_.SetOffline(false);
    service_.ClearRefusal();
    service_.before_download = nullptr;
    tree().SetQuota(std::nullopt);
  }

  bool BeforeNextDownload(std::function<void()> change) override {
    service_.before_download = [this, change = std::move(change)] {
      // Emptying the hook first makes it run once, even if the change itself downloads. The local
      // keeps this closure, and the change in it, alive until the call ends.
      const auto once = std::exchange(service_.before_download, nullptr);
      change();
    };
    return true;
  }

  int refresh_count() override { return service_.refresh_count(); }
  // The service tells its calls apart by their number alone.
  std::vector<std::string> requests() const override {
    std::vector<std::string> calls;
    // Every name differs, so the fault sweep finds no runs of like calls and takes each position.
    for (int i = 1; i <= service_.calls(); ++i) calls.push_back("call " + std::to_string(i));
    return calls;
  }
  // Counts only refusals set by InjectAt, not those for being offline or for an expired token.
  int requests_hit() const override { return service_.calls_refused(); }
  std::int64_t bytes_downloaded() const override { return service_.bytes_downloaded(); }
  std::int64_t bytes_uploaded() const override { return service_.bytes_uploaded(); }
  void ClearCounts() override { service_.ClearCounts(); }

 private:
  DiskService service_;
};

INSTANTIATE_CONNECTOR_SCENARIOS(Disk, DiskConnector);

}  // namespace
}  // namespace cirrolink::scenarios
