/*
 * Tests how MapOneDriveStatus turns a status into a StorageResult, and when it first sends a probe
 * for the API's $metadata to learn whether the API itself is gone. Check runs a table of cases for
 * one account, injects the answer to the probe and counts the requests, so a needless probe fails
 * a case even if the result is right. The remaining tests cover the personal API, a tenant's own
 * API, a call without an account and tenants that cannot form a host name.
 */
#include "connectors/onedrive/onedrive_storage.h"
#include "host/protected.h"
#include "tests/connectors/onedrive/onedrive_fixture.h"

namespace cirrolink {
namespace {

constexpr int kNoProbe = 0;
// Serves in two roles: as a status it must map to NoConnection, and as a probe it makes the
// connection fail where another number would be sent back as the status.
constexpr int kOffline = 1500;

struct StatusCase {
  int status;
  int probe;  // How the probe is answered; kNoProbe when none may be sent.
  StorageResult expected;
};

class StatusMapTest : public OneDriveTest {
 protected:
  // Maps each status with the account's auth info, the probe answered as the case says.
  void Check(const std::string& id, std::initializer_list<StatusCase> cases) {
    // The business connector passes this cast too, so one Check serves both connectors.
    auto& connector = dynamic_cast<OneDriveStorageImpl&>(Connector());
    for (const auto& [status, probe, expected] : cases) {
      // Faults and log are cleared for each case; otherwise the probe answer of the case before
      // could be used again and its request counted.
      services_.ClearFaults();
      services_.ClearLog();
      if (probe != kNoProbe) {
        services_.Inject(
            standin::Requests("GET", "$metadata"),
            probe == kOffline ? standin::fault::NoConnection() : standin::fault::Status(probe));
      }
      const StorageResult result = host::Protected(
          StorageResult::Cancelled, [&] { return connector.MapOneDriveStatus(Auth(id), status); });
      EXPECT_EQ(result, expected) << status << " probed with " << probe;
      EXPECT_EQ(services_.Log().size(), probe == kNoProbe ? 0u : 1u) << status;
    }
  }
};

TEST_F(StatusMapTest, AsksWhetherThePersonalApiIsGoneOnlyWhereThatCanBeTheCause) {
  Use(kPersonalGraph);
  // The probe decides between two readings of one status. A 404 stays NotFound when the probe
  // gives 200, but becomes EndpointGone when it gives 404 or 403. A probe answered with 401, 429
  // or 503 leaves the result to the first status. 410 is EndpointGone without a probe, and 599 is
  // the last server error, since 600 maps to Failure.
  Check(AddAccount(), {
                          {200, kNoProbe, StorageResult::Success},
                          {201, kNoProbe, StorageResult::Failure},
                          {202, kNoProbe, StorageResult::Failure},
                          {304, kNoProbe, StorageResult::NotModified},
                          {2000, kNoProbe, StorageResult::EndpointGone},
                          {410, kNoProbe, StorageResult::EndpointGone},
                          {400, 200, StorageResult::BadRequest},
                          {403, 200, StorageResult::Forbidden},
                          {404, 200, StorageResult::NotFound},
                          {404, 404, StorageResult::EndpointGone},
                          {404, 403, StorageResult::EndpointGone},
                          {412, 200, StorageResult::PreconditionFailed},
                          {413, 200, StorageResult::TooLarge},
                          {429, 429, StorageResult::Failure},
                          {507, 200, StorageResult::InsufficientStorage},
                          {503, 503, StorageResult::ServerError},
                          {599, 200, StorageResult::ServerError},
                          {600, 200, StorageResult::Failure},
                          // Offline or throttled is no reason to tell the user to update.
                          {kOffline, kOffline, StorageResult::NoConnection},
                          {1800, 200, StorageResult::HostStatus1800},
                          {401, 401, StorageResult::Unauthorized},
                      });
}

TEST_F(StatusMapTest, WithoutAnAccountNothingIsProbed) {
  auto& connector = dynamic_cast<OneDriveStorageImpl&>(Connector());
  for (const auto& [status, expected] :
       {std::pair(401, StorageResult::Unauthorized), std::pair(410, StorageResult::EndpointGone),
        std::pair(404, StorageResult::NotFound)}) {
    // With a null account even a 404, which is probed for a signed-in one, is mapped by its number
    // alone.
    EXPECT_EQ(connector.MapOneDriveStatus(nullptr, status), expected) << status;
  }
  EXPECT_TRUE(services_.Log().empty());
}

TEST_F(StatusMapTest, ProbesATenantsOwnApiOnlyAndTakesOnlyNotFoundForGone) {
  Use(kBusinessV1);
  // Here a probe answered with 403 leaves the result at Forbidden, where the personal API takes a
  // 403 for gone.
  Check(AddAccount(), {
                          {410, kNoProbe, StorageResult::EndpointGone},
                          {404, 404, StorageResult::EndpointGone},
                          {404, 500, StorageResult::NotFound},
                          {403, 403, StorageResult::Forbidden},
                          {503, 200, StorageResult::ServerError},
                      });
  // Check clears the log before each case, so only the probe of the last one, the 503, is left to
  // count. It goes to the tenant's host without the path of the personal site.
  EXPECT_TRUE(
      services_
          .Log(standin::Requests("GET", "https://example-my.sharepoint.com/_api/v2.0/$metadata"))
          .size() == 1);
}

TEST_F(StatusMapTest, ATenantThatIsNoHostNameIsNotProbed) {
  Use(kBusinessV2);
  const std::string id = AddAccount();
  // In v2 this entry holds a Graph address and not a name like "example", so no tenant host can be
  // built from it.
  EXPECT_EQ(Auth(id)->tokens().GetString("tenant"), "graph.microsoft.com/v1.0/me");
  Check(id, {{404, kNoProbe, StorageResult::NotFound}});

  for (const char* tenant : {"example.evil.test/x", "", "-x", "a b"}) {
    Auth(id)->tokens().PutString("tenant", tenant);
    Check(id, {{404, kNoProbe, StorageResult::NotFound}});
  }
}

}  // namespace
}  // namespace cirrolink
