/*
 * Holds every entry of kGenerations to the same behaviour: browsing, reading and writing, content
 * hashes, sign-in parameters and token renewal. GenerationTest applies the parameter before a test
 * body signs in, and where the generations differ the expected value is worked out from
 * GetParam(). Content is put straight into the service's tree and read back through the connector
 * or the remote account, while the request log shows which API was used.
 */
#include "platform/platform.h"
#include "tests/connectors/onedrive/onedrive_fixture.h"

namespace cirrolink {
namespace {

using testing::HasSubstr;

// Where each generation finds the drive.
std::string DriveUrl(const Generation& generation) {
  // This case must come before the test of graph: kBusinessV1 has graph set to true and would
  // otherwise be given the Graph address. The key is compared as a std::string, since two const
  // char pointers would be compared by address.
  if (generation.connector_key == std::string(kOneDriveBusinessKey) && !generation.business_v2) {
    return "https://example-my.sharepoint.com/personal/alex_example_com/_api/v2.0/me/drive/";
  }
  return generation.graph ? "https://graph.microsoft.com/v1.0/me/drive/"
                          : "https://api.onedrive.com/v1.0/drive/";
}

class GenerationTest : public OneDriveTest, public testing::WithParamInterface<Generation> {
 protected:
  // The base constructor has already started the host, so the switches change on a running host,
  // but still before any sign-in.
  GenerationTest() { Use(GetParam()); }
};

TEST_P(GenerationTest, SignsInBrowsesOpensAndSaves) {
  Tree().Put("Reports/May.pdf", "may");
  Tree().Put("a.pdf", "old");
  const standin::RemoteAccount account = Account(AddAccount());
  // Sign-in requests go to other addresses and would fail the check of the logged URLs at the end.
  services_.ClearLog();

  const auto entries = *account.Root()->List();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Reports");
  EXPECT_TRUE(entries[0].props.is_folder);
  EXPECT_EQ(entries[1].name, "a.pdf");
  // The size is that of "old", 3 bytes.
  EXPECT_EQ(entries[1].size(), 3);
  EXPECT_TRUE(entries[1].props.has_creation_time && entries[1].props.has_modification_time);
  EXPECT_EQ(*account.Read("/Reports/May.pdf"), "may");
  // The first write replaces an existing file, the second creates one inside a folder.
  EXPECT_EQ(account.Write("/a.pdf", "new"), velmora::kNoError);
  EXPECT_EQ(account.Write("/Reports/June.pdf", "june"), velmora::kNoError);
  EXPECT_EQ(Tree().Read("a.pdf"), "new");
  EXPECT_EQ(Tree().Read("Reports/June.pdf"), "june");

  // Every request of the drive went to this generation's API, or to the addresses it gave.
  for (const std::string& request : Requests()) {
    EXPECT_THAT(request, testing::AnyOf(HasSubstr(DriveUrl(GetParam())), HasSubstr("1drv.com"),
                                        HasSubstr("?tempauth=")));
  }
}

// Personal drives no longer state a SHA-1, and state their SHA-256 only at times: the quickXorHash,
// which every drive states, is the one to judge content by.
TEST_P(GenerationTest, AFileStatesTheQuickXorHashOfItsContent) {
  Tree().Put("Reports/May.pdf", "may");
  const AuthInfoPtr auth = Auth(AddAccount());
  ContentHasher hasher(ContentHashKind::QuickXor);
  hasher.Update("may");
  const ContentHash expected = hasher.Finish();

  AssetMetadataPtr root;
  ASSERT_EQ(Connector().GetMetadata(auth, *Connector().GetRootUri(auth), root, true),
            StorageResult::Success);
  // "Reports" is the only item in the root and "May.pdf" the only one in the folder, so index 0
  // finds each of them.
  const ChildResult folder = root->GetChild(0, auth, true);
  ASSERT_TRUE(folder.metadata);
  // A folder has no content, so it states no hash at all, not an empty one.
  EXPECT_EQ(folder.metadata->GetContentHash(), std::nullopt);
  AssetMetadataPtr listing;
  ASSERT_EQ(Connector().GetMetadata(auth, folder.metadata->GetUri(), listing, true),
            StorageResult::Success);
  const ChildResult file = listing->GetChild(0, auth, true);
  ASSERT_TRUE(file.metadata);
  EXPECT_EQ(file.metadata->GetContentHash(), expected);
  AssetMetadataPtr item;
  // With false as the last argument the file is asked for by itself. Its hash must equal the one
  // that the listing gave.
  ASSERT_EQ(Connector().GetMetadata(auth, file.metadata->GetUri(), item, false),
            StorageResult::Success);
  EXPECT_EQ(item->GetContentHash(), expected);
}

TEST_P(GenerationTest, AsksForTheGenerationsScopesAndHint) {
  const std::string id = AddAccount();
  const standin::Cabinet& authorize = host().web().sign_ins().back().authorize;
  const bool personal = GetParam().connector_key == std::string(kOneDriveKey);
  // The switch that widens the scopes depends on the connector. Testing graph alone would take
  // kBusinessV1 for a wide one.
  const bool wide = personal ? GetParam().graph : GetParam().business_v2;
  // nullptr stands for a sign-in that sends no scope parameter, as in business v1. It becomes
  // nullopt below, which differs from an empty scope.
  const char* scope =
      personal ? (wide ? "Files.ReadWrite offline_access User.Read"
                       : "wl.offline_access onedrive.readwrite wl.emails")
               : (wide ? "Files.Read.All Files.ReadWrite User.Read offline_access" : nullptr);
  EXPECT_EQ(authorize.GetStringOrText("scope"),
            scope ? std::optional<std::string>(scope) : std::nullopt);
  EXPECT_EQ(authorize.GetStringOrText("prompt"), personal ? "consent" : "login");

  // Signing the same account in again suggests its address.
  standin::Cabinet again = {{"accountId", id}};
  // With an accountId the sign-in must answer the same id and not create a second account.
  ASSERT_EQ(host().accounts().Add(GetParam().connector_key, again), id);
  // Only the legacy personal sign-in calls the hint "username".
  const char* hint_key = personal && !GetParam().graph ? "username" : "login_hint";
  EXPECT_EQ(host().web().sign_ins().back().authorize.GetStringOrText(hint_key),
            host().accounts().Find(id)->info.GetStringOrText("tooltip"));
}

TEST_P(GenerationTest, RenewsAnExpiredTokenWithTheSameClient) {
  Tree().Put("a.pdf", "a");
  const standin::RemoteAccount account = Account(AddAccount());
  const AuthInfoPtr auth = Auth(account.id());
  const std::string old_token = auth->GetAccessToken(/*allow_refresh=*/false).value;
  services_.ClearLog();
  // Two hours pass, so the read below has to renew the token before it can fetch the file.
  platform::SetClock(platform::Now() + 2 * 3600);
  EXPECT_EQ(*account.Read("/a.pdf"), "a");
  platform::SetClock(std::nullopt);

  const auto refreshes = services_.Log(standin::Requests("POST", "token"));
  ASSERT_EQ(refreshes.size(), 1u);
  const auto form = standin::http::DecodeForm(refreshes[0].body).value();
  EXPECT_EQ(form.at("grant_type"), "refresh_token");
  // The secret is sent as an empty field and not left out; at() would throw if the field were
  // missing.
  EXPECT_EQ(form.at("client_secret"), "");
  EXPECT_TRUE(form.contains("redirect_uri"));
  // auth was fetched before the renewal and must show the new token all the same.
  EXPECT_NE(auth->GetAccessToken(/*allow_refresh=*/false).value, old_token);
}

// The generation's name becomes the last part of the test's name, as in "/BusinessV1". GoogleTest
// needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, GenerationTest, testing::ValuesIn(kGenerations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cirrolink
