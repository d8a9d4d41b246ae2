// One suite of scenarios that every connector must pass: accounts that last and go, listings in
// pages, documents that come back byte for byte, awkward names, saves that cross another user's,
// and the faults of a real network. Each scenario goes through the records that the module has
// registered, as the host application would, and checks the service's own tree afterwards.
//
// To run the suite for a connector, write one file that derives from ScenarioConnector and
// instantiates the suite with it, and list that file in tests/scenarios/CMakeLists.txt:
//
//   scenario_test(box_scenarios SOURCES box_scenarios.cpp)
//
//   class BoxScenarios : public ServicesConnector {      // tests/scenarios/services_connector.h
//    public:
//     explicit BoxScenarios(const std::filesystem::path& folder)
//         : ServicesConnector(folder, "box") {}
//   };
//   INSTANTIATE_CONNECTOR_SCENARIOS(Box, BoxScenarios);
//
// ServicesConnector starts the built module and puts the stand-in services behind the host's HTTP
// service; override what differs for the connector (SharePoint's sign-in needs a site, say). A
// scenario that cannot apply to a connector is declared so in Skip(), with the reason, and shows
// up as skipped.
//
// The contract:
// - Start loads and initialises the module in a fresh host and connects it to the service. It is
//   called once per host: at the beginning, and again after each restart on the same profile. The
//   service and its tree live on across restarts.
// - AddAccount signs a user in through the module's add-account callback. The users 0 and 1 are
//   two different people with the same drive, and the answer is the id the host keeps the account
//   under.
// - tree() is the drive that every account of the connector sees, to read and change behind the
//   module's back. A change there is another user's: it moves the item's version.
// - Inject makes the service go wrong from now on, until ClearFaults, and answers false when it
//   cannot; the scenario is then skipped. See Fault for each.
// - refresh_count counts the refreshes of access tokens that the service granted. The stored
//   token of an account has an "expiresAt", which a scenario may date to long ago.
// - InjectAt makes one request go wrong, counted as requests() counts them, until ClearFaults.
//   A request is whatever the connector sends its service: an HTTP request, or a call.
// - The byte counts are of document content that crossed between the module and the service.
// - A path given to the connector is one of tree(), such as "a/b.pdf".

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "standin/host/documents/remote_account.h"
#include "standin/services/item_tree.h"
#include "tests/support/host_test.h"

namespace cirrolink::scenarios {

enum class Fault {
  // The access tokens issued so far are refused; the refresh tokens stay good. The suite then
  // makes the module find its token expired, as after a night with the host closed.
  kExpiringToken,
  // The access tokens issued so far are refused, so the next request answers 401 and the account
  // must sign in again.
  kUnauthorized,
  // The user has ended the grant elsewhere: every token issued so far is refused, of either kind.
  kGrantRevoked,
  // No request finds a connection.
  kNoConnection,
  // The drive has no room for one more byte.
  kDriveFull,
  // Every download arrives framed as whole, with only the first half of the content.
  kShortDownloads,
  // Listings never end: past their last entry come empty pages, each pointing to another.
  kEndlessListing,
  // The links to a listing's further pages point to a host of someone else's, as one of another
  // tenant of the same service would be. See tokens_abroad.
  kForeignNextLink,
  // The reply to the next request that opens an upload session is lost after the service opened
  // the session, which stays open until it expires.
  kSessionReplyLost,
  // A request to open an upload session with If-Match is refused with 412 whatever the tag, as
  // users of Microsoft's drives report.
  kSessionConditionRefused,
};

// What can befall one request.
enum class RequestFault {
  // With these three the request has no effect.
  kNoConnection,
  kServerError,   // 500.
  kUnauthorized,  // 401: the account must sign in again.
  // With these two it has its effect, and the reply breaks off halfway through its body, or
  // arrives whole with its JSON cut off halfway.
  kBrokenOff,
  kGarbled,
};

// When, in an upload of a document's content, another user's save lands.
enum class UploadMoment {
  // As the request that opens an upload session reaches the service, before it is served.
  kSessionOpens,
  // As the request that carries the first bytes reaches the service, before it is served.
  kContentStarts,
  // As the one that carries the middle byte does.
  kMidway,
  // As the one that carries the last byte does.
  kContentEnds,
  // Just before the last part goes up: as the one request that carries the content whole reaches
  // the service, before it is served, or once the chunk before a session's last is answered.
  kLastPartStarts,
};

class ScenarioConnector {
 public:
  virtual ~ScenarioConnector() = default;

  virtual std::string key() const = 0;

  virtual void Start(standin::Host& host) = 0;
  virtual std::string AddAccount(standin::Host& host, int user) = 0;

  virtual standin::ItemTree& tree() = 0;
  // No page of a listing is longer.
  virtual void SetPageSize(std::size_t size) = 0;

  [[nodiscard]] virtual bool Inject(Fault fault) = 0;
  // Hits the Nth request from now; the next one is 1.
  [[nodiscard]] virtual bool InjectAt(int n, RequestFault fault) = 0;
  // The reply to the next request that stores a document's content, the one that carries it whole
  // or the last chunk of a session, breaks off once the service has stored it and `then` has run.
  // False when that cannot be had.
  [[nodiscard]] virtual bool LoseUploadReply(std::function<void()> /*then*/) { return false; }
  virtual void ClearFaults() = 0;
  // Each request that reached the service so far, oldest first, as its method and address; and
  // how many of them an injected fault has hit.
  virtual std::vector<std::string> requests() const = 0;
  virtual int requests_hit() const = 0;
  // Of each request in requests(), whether its body held the text; empty when that is not known.
  virtual std::vector<bool> RequestsCarrying(std::string_view /*text*/) const { return {}; }
  // Successful refreshes of an access token.
  virtual int refresh_count() = 0;
  // Requests that came with an access token to the foreign host of kForeignNextLink.
  virtual int tokens_abroad() const { return 0; }

  // Runs `change` once, as the next download of a file's content reaches the service and before it
  // is served: another user's save between the module's look at the item and its download. False
  // when it cannot.
  [[nodiscard]] virtual bool BeforeNextDownload(std::function<void()> change) = 0;
  // Runs `change` once, at that moment of the next upload of a document's content: another user's
  // save landing while the module's goes up. False when it cannot.
  [[nodiscard]] virtual bool DuringNextUpload(UploadMoment /*moment*/,
                                              std::function<void()> /*change*/) {
    return false;
  }
  // Has the service state `size` as the file's size from now on, whatever its content, as
  // Microsoft does for some files. False for a service that states the content's size alone.
  [[nodiscard]] virtual bool StateSize(std::string_view /*path*/, std::int64_t /*size*/) {
    return false;
  }
  // The smallest document that goes up through an upload session of Microsoft's kind, if the
  // connector opens one.
  virtual std::optional<std::size_t> session_upload_size() const { return std::nullopt; }

  virtual std::int64_t bytes_downloaded() const = 0;
  virtual std::int64_t bytes_uploaded() const = 0;
  virtual void ClearCounts() = 0;

  // Why the scenario of that name does not apply; nothing when it does.
  virtual std::optional<std::string> Skip(std::string_view /*scenario*/) const {
    return std::nullopt;
  }
};

// Makes a connector's side of the scenarios, keeping what it needs on disk in `folder`.
struct ConnectorKind {
  std::string name;
  std::function<std::unique_ptr<ScenarioConnector>(const std::filesystem::path& folder)> make;

  friend void PrintTo(const ConnectorKind& kind, std::ostream* out) { *out << kind.name; }
};

class ConnectorScenario : public HostTest, public testing::WithParamInterface<ConnectorKind> {
 protected:
  ConnectorScenario();

  void SetUp() override;

  ScenarioConnector& connector() { return *connector_; }
  standin::ItemTree& tree() { return connector_->tree(); }

  // A new host on the same profile, with the module started again. `prepare` sets the new host up
  // before the start. Every remote path and document must be gone by then.
  void Restart(const std::function<void(standin::Host&)>& prepare = {});
  // As if nothing had run before: a new connector with a new service, and the module started in a
  // new host on an empty profile. The old host ends with its checks.
  void StartAfresh();

  // Whether the account has a folder in the module's cache, and which.
  bool HasCache(const std::string& id);
  std::optional<std::filesystem::path> CacheOf(const std::string& id);
  // Dates the access token that the host's store keeps for the account to long ago.
  void ExpireStoredToken(const std::string& id);

  // Signs user 0 or 1 in, and answers the account.
  standin::RemoteAccount SignIn(int user = 0);
  standin::RemoteAccount AccountOf(const std::string& id);

  // Skips the scenario when the fault cannot be had.
  bool InjectOrSkip(Fault fault);

  // "Large.pdf", a small document, open and given `content`, so large that its save goes up
  // through an upload session.
  struct LargeSave {
    standin::Document document;
    std::string content;
  };
  // Signs in and opens it. Nothing when the connector opens no upload session.
  std::optional<LargeSave> OpenForALargeSave();
  // Saves and closes it, and expects the save to have gone to the document itself, whole, with no
  // conflicted copy.
  void ExpectItSavesInPlace(LargeSave& save);

 private:
  // Walks the suite's road again and again, with a fault at a new place each time.
  friend class FaultSweep;

  std::filesystem::path service_folder_;
  std::unique_ptr<ScenarioConnector> connector_;
  int fresh_starts_ = 0;
};

#define INSTANTIATE_CONNECTOR_SCENARIOS(Name, Connector)                                           \
  INSTANTIATE_TEST_SUITE_P(Name, ConnectorScenario,                                                \
                           testing::Values(::cirrolink::scenarios::ConnectorKind{                  \
                               #Name,                                                              \
                               [](const std::filesystem::path& folder)                             \
                                   -> std::unique_ptr<::cirrolink::scenarios::ScenarioConnector> { \
                                 return std::make_unique<Connector>(folder);                       \
                               }}),                                                                \
                           [](const auto& info) { return info.param.name; })

}  // namespace cirrolink::scenarios
