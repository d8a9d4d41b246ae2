// A stand-in host that reaches the stand-in services directly, with the SharePoint connector of the
// plug-in linked into the test.

#pragma once

#include <optional>
#include <string>

#include "connectors/sharepoint/sharepoint_storage.h"
#include "core/accounts/account_manager.h"
#include "tests/connectors/sharepoint/graph_sandbox.h"
#include "tests/support/host_test.h"

namespace cirrolink {

inline const std::string kTeamSite = standin::microsoft::kTeamSiteUrl;
inline const std::string kRootSite = standin::microsoft::kRootSiteUrl;

class SharePointTest : public HostTest {
 protected:
  SharePointTest();

  // Signs in and adds an account for the address. Nothing when no account was added.
  std::optional<std::string> AddAccount(const std::string& site_url,
                                        const std::optional<std::string>& name = {});
  // Adds it and makes it the account of `auth_`; fails the test when that cannot be done.
  void UseAccount(const std::string& site_url);

  SharePointStorageImpl& connector();
  StorageAccount& account() const;

  // The metadata of an item of a library, which the account then holds as the document's.
  AssetMetadataPtr Describe(standin::microsoft::Drive& library, std::string_view path);
  AssetURI UriOf(standin::microsoft::Drive& library, std::string_view path);

  GraphSandbox services_{scratch() / "services"};
  standin::microsoft::Microsoft& microsoft_ = services_.microsoft();
  standin::microsoft::Drive& documents_ = microsoft_.Library("Shared Documents");
  standin::microsoft::Drive& contracts_ = microsoft_.Library("Contracts");
  std::string account_id_;
  AuthInfoPtr auth_;
};

}  // namespace cirrolink
