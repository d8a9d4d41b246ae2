/*
 * Gives each test a started host whose web requests end in local services, and adds accounts
 * through the same step for all tests. UseAccount has to come before account() and Describe,
 * because it sets the account id and the sign-in they work with.
 */
#include "tests/connectors/sharepoint/sharepoint_fixture.h"

#include "core/accounts/add_account.h"
#include "core/storage/registry.h"
#include "host/protected.h"

namespace cirrolink {

SharePointTest::SharePointTest() {
  // The transport is set before Start, so the host has it from its first request on.
  host().web().UseSandbox(services_.Transport());
  Start();
}

std::optional<std::string> SharePointTest::AddAccount(const std::string& site_url,
                                                      const std::optional<std::string>& name) {
  std::optional<std::string> id;
  // An address that leads to no account still ends in 0 here; only the empty id tells the caller.
  EXPECT_EQ(host::Attempt([&] {
              const host::Cabinet parameters = host::MakeCabinet();
              parameters.PutText("sharepointSite", site_url);
              if (name) parameters.PutText("connectorDisplayName", *name);
              id = AddAccountStep(kSharePointKey, parameters);
            }),
            0);
  return id;
}

void SharePointTest::UseAccount(const std::string& site_url) {
  const auto id = AddAccount(site_url);
  ASSERT_TRUE(id) << site_url;
  account_id_ = *id;
  auth_ = GetAccountManager().GetAccount(kSharePointKey, account_id_);
  ASSERT_TRUE(auth_);
}

SharePointStorageImpl& SharePointTest::connector() {
  return dynamic_cast<SharePointStorageImpl&>(*FindStorage(kSharePointKey));
}

StorageAccount& SharePointTest::account() const {
  return *GetAccountManager().FindAccount(kSharePointKey, account_id_);
}

AssetURI SharePointTest::UriOf(standin::microsoft::Drive& library, std::string_view path) {
  const standin::Item& item = library.tree().At(path);
  // The item needs a parent, so the path must name something inside the library.
  return AssetURI({.id = item.id,
                   .parent_id = item.parent->id,
                   .name = item.name,
                   .drive_id = library.id(),
                   .is_folder = item.is_folder()});
}

AssetMetadataPtr SharePointTest::Describe(standin::microsoft::Drive& library,
                                          std::string_view path) {
  AssetMetadataPtr metadata;
  EXPECT_EQ(connector().GetMetadata(auth_, UriOf(library, path), metadata, false),
            StorageResult::Success);
  // Calls that take no metadata, such as GetCustomMetadata and UploadCustomMetadata, work on the
  // document set here.
  GetAccountManager().SetAccountShared(auth_, metadata);
  return metadata;
}

}  // namespace cirrolink
