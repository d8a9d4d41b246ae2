#pragma once

#include <optional>
#include <string>

#include "core/accounts/account.h"
#include "standin/http/message.h"
#include "tests/support/host_test.h"
#include "tests/support/test_connector.h"
#include "tests/support/test_service.h"

namespace cirrolink {

// The module with the test connector, whose client is in the preferences and whose requests go to
// `transport_`: by default straight to `service_`.
class ConnectorTest : public HostTest {
 protected:
  // With `with_harness`, under the automation harness, and with the in-app sign-in all the same.
  void StartWithTestConnector();
  // Unloads the module, and starts it again in a new host on the same profile.
  void Restart();

  // Through the host's account screen: the new account's id, or nothing.
  std::optional<std::string> AddAccount();
  // The account manager's. Fails the test when there is none.
  StorageAccount& Account(const std::string& id);
  // The connector's request for the user, at `url` or else at the service's own address. Fails the
  // test when it raises.
  WebResponsePtr<UserInfo> FetchUser(const AuthInfoPtr& auth,
                                     std::optional<std::string> url = std::nullopt);

  // The "info" cabinet that the host's store holds for the account.
  standin::Cabinet StoredInfo(const std::string& id);
  standin::Cabinet StoredTokens(const std::string& id);

  bool with_harness = false;
  TestService service_;
  standin::http::Handler transport_ = [this](const standin::http::Request& request) {
    return service_.Handle(request);
  };
  TestStorageImpl* connector_ = nullptr;
};

class StartedConnectorTest : public ConnectorTest {
 protected:
  StartedConnectorTest() { StartWithTestConnector(); }
};

}  // namespace cirrolink
