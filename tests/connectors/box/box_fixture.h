// A started module whose Box account talks to the stand-in Box.

#pragma once

#include <memory>
#include <string>

#include "connectors/box/box_storage.h"
#include "core/accounts/account_manager.h"
#include "core/storage/registry.h"
#include "host/file.h"
#include "host/protected.h"
#include "host/tables.h"
#include "standin/services/box/box.h"
#include "standin/services/services.h"
#include "tests/support/host_test.h"

namespace cirrolink {

class BoxFixture : public HostTest {
 protected:
  enum class Module { kLinked, kBuilt };

  explicit BoxFixture(Module module = Module::kLinked) {
    host().web().UseSandbox([this](const auto& request) { return services_.Handle(request); });
    if (module == Module::kBuilt) {
      // Under the harness the module would leave the sign-in to it.
      host().harness().Install();
      host().settings().preferences.Put("FeatureLockdown/Services/BrowserConnectorSigninWorkflow",
                                        false);
      StartBuiltModule();
    } else {
      Start();
    }
  }

  // Adds the account through the host's account screen, as a user would.
  std::string AddAccount() {
    account_id_ = host().accounts().Add(kBoxKey).value();
    services_.ClearLog();
    return account_id_;
  }

  // Only with the linked module.
  AuthInfoPtr auth() { return GetAccountManager().FindAccount(kBoxKey, account_id_)->auth; }
  TPStorageBase& box() { return *FindStorage(kBoxKey); }

  // A file of the host's that holds `bytes`. It goes with the test.
  host::FileView HostFile(const std::string& bytes) {
    host::Attempt([&] {
      files_.push_back(host::TempFile::Create(host::VelmSupport().GetDefaultFileSystem()));
      files_.back().Write(bytes);
    });
    return files_.back();
  }

  std::string ReadAll(host::FileView file) {
    std::string bytes;
    host::Attempt([&] { bytes = file.ReadRange(0, static_cast<std::size_t>(file.Size())); });
    return bytes;
  }

  ScratchFolder folder_;
  standin::Services services_{folder_ / "contents"};
  standin::box::Box& service_ = services_.Get<standin::box::Box>();
  standin::ItemTree& tree_ = service_.tree();
  std::string account_id_;

 private:
  std::vector<host::TempFile> files_;
};

}  // namespace cirrolink
