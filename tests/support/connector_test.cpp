/*
 * Starts the module with the test connector and reaches accounts from both sides: the module's
 * account manager and the host's own store. StartWithTestConnector must run before anything that
 * uses connector_. Looking up an account that is missing throws, so the test stops there.
 */
#include "tests/support/connector_test.h"

#include <stdexcept>

#include "core/accounts/account_manager.h"
#include "host/protected.h"

namespace cirrolink {

void ConnectorTest::StartWithTestConnector() {
  if (with_harness) {
    host().harness().Install();
    host().settings().preferences.Put("FeatureLockdown/Services/BrowserConnectorSigninWorkflow",
                                      false);
  }
  // Preferences and transport are in place before Start, so the module finds them from its first
  // moment.
  host().settings().preferences.Put(std::string("Cirrolink/") + kTestClientIdSetting.key,
                                    std::string(kTestClientId));
  host().settings().preferences.Put(std::string("Cirrolink/") + kTestClientSecretSetting.key,
                                    std::string(kTestClientSecret));
  host().web().UseSandbox(transport_);
  Start();
  connector_ = &InstallTestConnector();
}

void ConnectorTest::Restart() {
  ReplaceHost();
  // The new host has default settings, so everything is set again, and connector_ moves to the
  // connector of the new start.
  StartWithTestConnector();
}

std::optional<std::string> ConnectorTest::AddAccount() {
  return host().accounts().Add(kTestConnectorKey);
}

StorageAccount& ConnectorTest::Account(const std::string& id) {
  StorageAccount* account = GetAccountManager().FindAccount(kTestConnectorKey, id);
  if (!account) throw std::logic_error("there is no account " + id);
  return *account;
}

WebResponsePtr<UserInfo> ConnectorTest::FetchUser(const AuthInfoPtr& auth,
                                                  std::optional<std::string> url) {
  WebResponsePtr<UserInfo> response;
  EXPECT_EQ(host::Attempt([&] { response = connector_->FetchUser(auth, url); }), 0);
  return response;
}

standin::Cabinet ConnectorTest::StoredInfo(const std::string& id) {
  const auto stored = host().accounts().Find(id);
  if (!stored) throw std::logic_error("the host has no account " + id);
  return stored->info;
}

standin::Cabinet ConnectorTest::StoredTokens(const std::string& id) {
  // An account without client data gives an empty cabinet.
  return StoredInfo(id).Get<standin::Cabinet>("clientData").value_or(standin::Cabinet());
}

}  // namespace cirrolink
