// What the host sees of a business account through the built module.

#include "tests/connectors/onedrive/onedrive_fixture.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;

constexpr char kMySiteResource[] = "https://example-my.sharepoint.com";

class BuiltModuleTest : public OneDriveTest {
 protected:
  BuiltModuleTest() : OneDriveTest({.metadata_cache = true, .built_module = true}) {
    Use(kBusinessV1);
    host().settings().resource_check_for_onedrive_business = true;
  }

  // The token cabinet, as the host's account store keeps it.
  standin::Cabinet StoredTokens(const std::string& id) {
    return host().accounts().Find(id)->info.Get<standin::Cabinet>("clientData").value();
  }
};

TEST_F(BuiltModuleTest, DiscoversTheTenantSortsItsListingsAndOpensASharedFile) {
  for (const char* name : {"b.pdf", "c.pdf", "a.pdf"}) Tree().Put(name, name);
  const std::string id = AddAccount();
  const standin::Cabinet tokens = StoredTokens(id);
  EXPECT_EQ(tokens.GetStringOrText("tenant"), "example");
  EXPECT_EQ(tokens.GetStringOrText("resource"), kMySiteResource);

  const standin::RemoteAccount account = Account(id);
  EXPECT_THAT(*account.Root()->ListNames({.sort_field = "name", .sort_order = "descending"}),
              ElementsAre("c.pdf", "b.pdf", "a.pdf"));

  // The address of a file that a colleague shared: the account asks for Graph's token, is
  // refused the file, and signs in again for the wider scopes.
  microsoft_.Library().tree().Put("shared.pdf", "");
  services_.ClearLog();
  standin::Cabinet parameters = {{"fileUrl", microsoft_.Library().WebUrl("shared.pdf")}};
  EXPECT_EQ(*account.OpenByUrl(parameters), 1);
  EXPECT_TRUE(parameters.GetStringOrText("accessToken"));
  ASSERT_EQ(host().web().sign_ins().size(), 2u);
  const auto token_requests = services_.Log(standin::Requests("POST", "/common/oauth2/token"));
  ASSERT_FALSE(token_requests.empty());
  EXPECT_EQ(standin::http::DecodeForm(token_requests[0].body)->at("resource"),
            "https://graph.microsoft.com/");

  // The account still holds the token for its own drive.
  EXPECT_EQ(StoredTokens(id).GetStringOrText("resource"), kMySiteResource);
  EXPECT_EQ(*account.Read("/a.pdf"), "a.pdf");
}

}  // namespace
}  // namespace cirrolink
