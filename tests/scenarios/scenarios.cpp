#include "tests/scenarios/scenarios.h"

#include <gmock/gmock.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "filesystem/cache/cache_index.h"
#include "standin/host/accounts/account_file.h"

namespace cirrolink::scenarios {
namespace {

using standin::Document;
using standin::RemoteAccount;
using standin::RemotePath;
using testing::Contains;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

// The files of the tree that are not in `before`, with their bytes.
std::map<std::string, std::string> Added(const std::map<std::string, std::string>& before,
                                         const std::map<std::string, std::string>& after) {
  std::map<std::string, std::string> added;
  for (const auto& [path, bytes] : after) {
    if (!before.contains(path)) added[path] = bytes;
  }
  return added;
}

// What lies in an account's cache folder that its index does not account for.
std::vector<std::string> Strays(const std::filesystem::path& store) {
  namespace fs = std::filesystem;
  std::set<std::string> named;
  if (fs::exists(store / "Cache.json")) {
    const CacheIndex index = CacheIndex::Parse(ReadWholeFile(store / "Cache.json")).value();
    for (const CacheEntry& entry : index.entries()) named.insert(entry.fileNameOnDisc);
  }
  std::vector<std::string> strays;
  for (const fs::directory_entry& item : fs::directory_iterator(store)) {
    const std::string name = item.path().filename().string();
    if (name != "Cache.json" && name != "Files") strays.push_back(name);
  }
  if (!fs::exists(store / "Files")) return strays;
  for (const fs::directory_entry& copy : fs::directory_iterator(store / "Files")) {
    const std::string name = copy.path().filename().string();
    if (!named.contains(name)) strays.push_back("Files/" + name);
  }
  return strays;
}

std::string Skip(const ScenarioConnector& connector) {
  return connector.Skip(testing::UnitTest::GetInstance()->current_test_info()->name()).value_or("");
}

}  // namespace

ConnectorScenario::ConnectorScenario()
    : service_folder_(scratch() / "service"), connector_(GetParam().make(service_folder_)) {}

void ConnectorScenario::SetUp() {
  if (const std::string reason = Skip(*connector_); !reason.empty()) GTEST_SKIP() << reason;
  connector_->Start(host());
}

void ConnectorScenario::Restart(const std::function<void(standin::Host&)>& prepare) {
  ReplaceHost();
  if (prepare) prepare(host());
  connector_->Start(host());
}

void ConnectorScenario::StartAfresh() {
  ReplaceHost(Profile::kEmpty);
  connector_.reset();
  std::filesystem::remove_all(service_folder_);
  service_folder_ = scratch() / ("service " + std::to_string(++fresh_starts_));
  connector_ = GetParam().make(service_folder_);
  connector_->Start(host());
}

std::optional<std::filesystem::path> ConnectorScenario::CacheOf(const std::string& id) {
  const std::filesystem::path& profile = host().profile();
  for (const auto& each : std::filesystem::recursive_directory_iterator(profile)) {
    const std::filesystem::path& folder = each.path();
    if (each.is_directory() && folder.filename() == id &&
        folder.parent_path().filename() == connector_->key()) {
      return folder;
    }
  }
  return std::nullopt;
}

bool ConnectorScenario::HasCache(const std::string& id) { return CacheOf(id).has_value(); }

RemoteAccount ConnectorScenario::SignIn(int user) {
  return AccountOf(connector_->AddAccount(host(), user));
}

RemoteAccount ConnectorScenario::AccountOf(const std::string& id) {
  return RemoteAccount(host(), connector_->key(), id);
}

void ConnectorScenario::ExpireStoredToken(const std::string& id) {
  std::optional<standin::StoredAccount> stored = host().accounts().Find(id);
  ASSERT_TRUE(stored);
  auto tokens = stored->info.Get<standin::Cabinet>("clientData");
  ASSERT_TRUE(tokens);
  ASSERT_TRUE(tokens->Has("expiresAt")) << "the token has a lifetime";
  tokens->Put("expiresAt", standin::Text{"1"});
  stored->info.Put("clientData", *tokens);
  ASSERT_TRUE(host().accounts().SetInfo(id, stored->info));
}

bool ConnectorScenario::InjectOrSkip(Fault fault) { return connector_->Inject(fault); }

#define INJECT_OR_SKIP(fault) \
  if (!InjectOrSkip(fault)) GTEST_SKIP() << "the service cannot have that fault"

// Accounts

TEST_P(ConnectorScenario, AnAccountSurvivesARestart) {
  tree().Put("Kept.pdf", "kept");
  const std::string id = connector().AddAccount(host(), 0);
  Restart();

  EXPECT_EQ(*AccountOf(id).Read("/Kept.pdf"), "kept");
}

TEST_P(ConnectorScenario, UnlinkingRemovesTheAccountAndItsCacheAndNoOther) {
  tree().Put("Shared.pdf", "shared");
  const std::string first = connector().AddAccount(host(), 0);
  const std::string second = connector().AddAccount(host(), 1);
  ASSERT_NE(first, second);
  EXPECT_EQ(*AccountOf(first).Read("/Shared.pdf"), "shared");
  EXPECT_EQ(*AccountOf(second).Read("/Shared.pdf"), "shared");
  ASSERT_TRUE(HasCache(first));
  ASSERT_TRUE(HasCache(second));

  ASSERT_TRUE(host().accounts().Unlink(connector().key(), first));
  EXPECT_FALSE(host().accounts().Find(first));
  EXPECT_TRUE(host().accounts().Find(second));
  EXPECT_FALSE(HasCache(first));
  EXPECT_TRUE(HasCache(second));

  // The other account's copy is still current, so reading it again moves nothing.
  connector().ClearCounts();
  EXPECT_EQ(*AccountOf(second).Read("/Shared.pdf"), "shared");
  EXPECT_EQ(connector().bytes_downloaded(), 0);

  Restart();
  EXPECT_FALSE(AccountOf(first).Root());
  EXPECT_EQ(*AccountOf(second).Read("/Shared.pdf"), "shared");
  EXPECT_EQ(tree().Read("Shared.pdf"), "shared");
}

TEST_P(ConnectorScenario, SigningInAgainKeepsTheNewSignInWorking) {
  tree().Put("Kept.pdf", "kept");
  const RemoteAccount account = SignIn();
  EXPECT_EQ(*account.Read("/Kept.pdf"), "kept");

  EXPECT_EQ(SignIn().id(), account.id());
  tree().Put("Kept.pdf", "changed");
  EXPECT_EQ(*account.Read("/Kept.pdf"), "changed");
}

TEST_P(ConnectorScenario, AnAccountWhoseGrantIsGoneCanBeRemoved) {
  tree().Put("Gone.pdf", "gone");
  const std::string id = connector().AddAccount(host(), 0);
  EXPECT_EQ(*AccountOf(id).Read("/Gone.pdf"), "gone");
  INJECT_OR_SKIP(Fault::kGrantRevoked);

  EXPECT_TRUE(host().accounts().Unlink(connector().key(), id));
  EXPECT_FALSE(host().accounts().Find(id));
  EXPECT_FALSE(HasCache(id));
}

// Another run of the host on the profile unlinks the account while a document of it is open here:
// the grant is revoked, as Box and Google Drive revoke it, the host's store forgets the account and
// the account's cache goes. The edit's save fails, and nothing of the account comes back.
TEST_P(ConnectorScenario, AnAccountUnlinkedDuringAnEditStaysGone) {
  tree().Put("Plan.pdf", "first");
  const RemoteAccount account = SignIn();
  Document document = *account.Open("/Plan.pdf");
  INJECT_OR_SKIP(Fault::kGrantRevoked);
  ASSERT_TRUE(standin::WriteAccountFile(host().accounts().file(), {}));
  ASSERT_TRUE(HasCache(account.id()));
  std::filesystem::remove_all(*CacheOf(account.id()));

  ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
  EXPECT_EQ(document.Save(), velmora::kFileErrorAccessDenied);
  EXPECT_EQ(document.Close(), velmora::kNoError);
  EXPECT_EQ(tree().Read("Plan.pdf"), "first");
  EXPECT_THAT(host().accounts().All(), IsEmpty()) << "an account came back";
  EXPECT_FALSE(HasCache(account.id()));
}

// The host asks for a token to open a file by its address, and any link that the user opens
// comes this way, one inside a document too. The token goes only to the account's own service or
// its web site, and only over TLS.
TEST_P(ConnectorScenario, OpeningByAddressHandsTheTokenOnlyToTheAccountsOwnServices) {
  // Graph's paths, of an item and of one by its name, which may hold spaces.
  const std::vector<std::string> graph = {"/me/drive/items/1", "/me/drive/root:/Q1 Plan.pdf:",
                                          "https://graph.microsoft.com/v1.0/me/drive/items/1"};
  // A tenant keeps its documents on two hosts; another tenant's, and look-alikes, are not its own.
  const std::vector<std::string> tenant = {
      "https://example-my.sharepoint.com/personal/alex_example_com/Documents/Plan.pdf",
      "https://example.sharepoint.com/sites/Team/Shared%20Documents/Plan.pdf"};
  const std::vector<std::string> other_tenants = {
      "https://example-my.sharepoint.com.evil.example/personal/alex_example_com/Plan.pdf",
      "https://example.sharepoint.com.evil.example/sites/Team/Plan.pdf",
      "https://other-my.sharepoint.com/personal/sam_other_com/Documents/Plan.pdf",
      "https://other.sharepoint.com/sites/Team/Shared%20Documents/Plan.pdf",
      "https://evilexample-my.sharepoint.com/personal/alex_example_com/Plan.pdf",
      "https://example-my-my.sharepoint.com/personal/alex_example_com/Plan.pdf",
  };
  const auto join = [](std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  };
  // Addresses on the service's hosts or its web site, and look-alikes of them, by connector.
  const std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> table =
      {
          {"box",
           {{"https://api.box.com/2.0/files/1", "https://app.box.com/file/1",
             "https://acme.app.box.com/file/1", "https://www.box.com/s/1abc",
             "https://cloud.box.com/s/1abc"},
            {"https://www.box.com.evil.example/s/1abc", "https://cloud.box.com.evil.example/s/1abc",
             "https://evilbox.com/s/1abc", "https://www.box.co/s/1abc"}}},
          {"googleDrive",
           {{"https://www.googleapis.com/drive/v3/files/1",
             "https://drive.google.com/file/d/1/view"},
            {}}},
          {"onedrive", {join(graph, {"https://onedrive.live.com/?id=1"}), tenant}},
          {"onedrivebusiness", {join(graph, tenant), other_tenants}},
          {"sharepoint", {join(graph, tenant), other_tenants}},
          {"disk", {{"https://disk.test/items/1"}, {}}},
      };
  ASSERT_TRUE(table.contains(connector().key())) << "no addresses of " << connector().key();
  const auto& [addresses, look_alikes] = table.at(connector().key());

  std::vector<std::string> foreign = {
      "https://evil.example/Plan.pdf",
      "http://evil.example/Plan.pdf",
      "https://graph.microsoft.com.evil.example/v1.0/me/drive/items/1",
      "file:///etc/passwd",
      "https://graph.microsoft.com@evil.example/v1.0/me/drive/items/1",
      "//evil.example/Plan.pdf",
      "/\\evil.example/Plan.pdf",
      "ftp://evil.example/Plan.pdf",
      // Parsers of addresses drop tabs and line breaks: each of these reads as "//evil.example".
      "/\t/evil.example/Plan.pdf",
      "/\n/evil.example/Plan.pdf",
      "/\r/evil.example/Plan.pdf",
      "/\r\n/evil.example/Plan.pdf",
  };
  foreign.insert(foreign.end(), look_alikes.begin(), look_alikes.end());
  for (const std::string& address : addresses) {
    if (address.starts_with("https://")) {
      foreign.push_back("http://" + address.substr(std::string_view("https://").size()));
    }
  }
  // Graph's paths are no address of a service of another company's.
  if (!addresses.front().starts_with('/')) foreign.push_back("/me/drive/items/1");

  const RemoteAccount account = SignIn();
  for (const std::string& address : foreign) {
    SCOPED_TRACE(address);
    standin::Cabinet parameters = {{"fileUrl", address}};
    EXPECT_EQ(*account.OpenByUrl(parameters), 0);
    EXPECT_FALSE(parameters.Has("accessToken"));
    EXPECT_FALSE(parameters.Has("fileUrl"));
  }
  // An address of another kind than a string is no address that may be checked.
  for (const standin::Value& address :
       {standin::Value(standin::Text{addresses.front()}), standin::Value(std::int32_t{1}),
        standin::Value(standin::Null{}), standin::Value(standin::Cabinet{})}) {
    SCOPED_TRACE(address.ToString());
    standin::Cabinet parameters = {{"fileUrl", address}};
    EXPECT_EQ(*account.OpenByUrl(parameters), 0);
    EXPECT_FALSE(parameters.Has("accessToken"));
    EXPECT_FALSE(parameters.Has("fileUrl"));
  }

  std::vector<std::optional<std::string>> allowed = {std::nullopt};
  allowed.insert(allowed.end(), addresses.begin(), addresses.end());
  for (const std::optional<std::string>& address : allowed) {
    SCOPED_TRACE(address.value_or("no address"));
    standin::Cabinet parameters;
    if (address) parameters.Put("fileUrl", *address);
    EXPECT_EQ(*account.OpenByUrl(parameters), 1);
    EXPECT_FALSE(parameters.GetStringOrText("accessToken").value_or("").empty());
    EXPECT_FALSE(parameters.Has("fileUrl"));
  }
}

// Listings

TEST_P(ConnectorScenario, AFolderOfSeveralPagesListsEachChildOnce) {
  std::vector<std::string> names;
  for (int i = 0; i < 7; ++i) {
    names.push_back("Report " + std::to_string(i) + ".pdf");
    tree().Put("Reports/" + names.back(), std::to_string(i));
  }
  tree().MakeFolder("Reports/Archive");
  names.push_back("Archive/");
  tree().Put("Other.pdf", "other");
  connector().SetPageSize(3);

  const std::string id = connector().AddAccount(host(), 0);
  struct Host {
    const char* name;
    bool metadata_cache;
    bool asks_for_pages;
  };
  for (const Host& kind : {Host{"without the host's metadata cache", false, true},
                           Host{"with it, asking for further pages", true, true},
                           Host{"with it, asking for none", true, false}}) {
    SCOPED_TRACE(kind.name);
    Restart([&](standin::Host& host) { host.settings().metadata_cache = kind.metadata_cache; });
    const RemoteAccount account = AccountOf(id);
    const RemotePath folder = *account.Resolve("/Reports");
    const std::string other = *account.Resolve("/Other.pdf")->ToText();

    standin::ListOptions options = {.asks_for_pages = kind.asks_for_pages};
    int pauses = 0;
    // A path made afresh, which knows nothing of its item until the service is asked.
    options.between_pages = [&] {
      ++pauses;
      EXPECT_TRUE(account.PathFromText(other)->Properties()->exists);
    };
    EXPECT_THAT(*folder.ListNames(options), UnorderedElementsAreArray(names));
    EXPECT_THAT(tree().List("Reports"), UnorderedElementsAreArray(names));
    EXPECT_EQ(pauses, 0) << "the listing took every page, and left the host none to ask for";

    const auto props = folder.Properties();
    ASSERT_TRUE(props);
    EXPECT_TRUE(props->exists);
    EXPECT_TRUE(props->is_folder);
  }
}

// A service that pages for ever, or whose links lead to someone else's host, can neither hold the
// host in a listing nor have the account's token sent there.
TEST_P(ConnectorScenario, AHostileListingEndsAndKeepsTheTokenHome) {
  // Far more than the module may ask before it gives up, and still soon over.
  constexpr int kRequestsAtMost = 1'000;
  for (const char* name : {"A.pdf", "B.pdf", "C.pdf"}) {
    tree().Put(std::string("Reports/") + name, name);
    tree().Put(std::string("Letters/") + name, name);
  }
  connector().SetPageSize(2);
  const RemoteAccount account = SignIn();
  const RemotePath reports = *account.Resolve("/Reports");
  const RemotePath letters = *account.Resolve("/Letters");

  if (connector().Inject(Fault::kEndlessListing)) {
    // Else a listing that never ends would hold the test too.
    ASSERT_TRUE(connector().InjectAt(kRequestsAtMost, RequestFault::kNoConnection));
    connector().ClearCounts();
    EXPECT_FALSE(reports.ListNames()) << "a listing without end is no listing";
    EXPECT_LT(connector().requests().size(), kRequestsAtMost) << "the listing ended by itself";
    connector().ClearFaults();
  }

  if (connector().Inject(Fault::kForeignNextLink)) {
    EXPECT_FALSE(letters.ListNames()) << "a page that did not come is missing";
    EXPECT_EQ(connector().tokens_abroad(), 0);
    connector().ClearFaults();
  }
  // A path of its own, which has no listing to continue.
  EXPECT_THAT(*account.Resolve("/Letters")->ListNames(),
              UnorderedElementsAreArray({"A.pdf", "B.pdf", "C.pdf"}));
}

// Documents

// A service may state no hash of an empty document, as a business drive of Microsoft's does.
TEST_P(ConnectorScenario, ADocumentComesBackAsItWasSaved) {
  const RemoteAccount account = SignIn();
  for (const std::string& content : {std::string("%PDF-1.7 first"), std::string()}) {
    SCOPED_TRACE(content.empty() ? "empty" : "not empty");
    const std::string location = content.empty() ? "/Empty.pdf" : "/Letter.pdf";
    ASSERT_EQ(account.Write(location, content), velmora::kNoError);
    EXPECT_EQ(tree().Read(location), content);

    {
      auto opened = account.Open(location);
      ASSERT_EQ(opened.error(), velmora::kNoError) << standin::Describe(opened.error());
      Document document = *std::move(opened);
      EXPECT_EQ(*document.ReadAll(), content);
      ASSERT_EQ(document.Replace(content + " changed"), velmora::kNoError);
      ASSERT_EQ(document.Save(), velmora::kNoError);
      EXPECT_EQ(document.Close(), velmora::kNoError);
    }
    EXPECT_EQ(tree().Read(location), content + " changed");

    connector().ClearCounts();
    EXPECT_EQ(*account.Read(location), content + " changed");
    EXPECT_EQ(connector().bytes_downloaded(), 0) << "an unchanged document moves no content";
    EXPECT_EQ(connector().bytes_uploaded(), 0);
  }
}

TEST_P(ConnectorScenario, ALargeDocumentComesBackWhole) {
  std::string content(6 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) {
    content[i] = static_cast<char>((i * 7919) >> 5);
  }
  const RemoteAccount account = SignIn();
  ASSERT_EQ(account.Write("/Large.pdf", content), velmora::kNoError);
  EXPECT_TRUE(tree().Read("Large.pdf") == content);

  tree().Put("Large.pdf", content + "more");  // So that it is downloaded again.
  EXPECT_TRUE(*account.Read("/Large.pdf") == content + "more");
}

TEST_P(ConnectorScenario, AnAwkwardNameComesBackExactlyOrIsRefused) {
  // Every service takes those that must be kept. The others it may refuse, as long as the module
  // does so before anything is sent.
  const struct {
    std::string name;
    bool must_be_kept;
  } kNames[] = {
      {"two  blanks.pdf", true},
      {"a+b=c.pdf", true},
      {"Fish & Chips.pdf", true},
      {"O'Brien's notes.pdf", true},
      {"Café résumé.pdf", true},
      {"報告書.pdf", true},
      {"🎉 party.pdf", true},
      {"no extension", true},
      {"many.dots.in.name.pdf", true},
      {" leading blank.pdf", false},
      {"100%20done.pdf", false},
      {"per%cent.pdf", false},
      {"#1 draft.pdf", false},
      {"semi;colon,comma.pdf", false},
      {"what?.pdf", false},
      {"a:b.pdf", false},
  };
  const RemoteAccount account = SignIn();
  std::map<std::string, std::string> kept;
  for (const auto& [name, must_be_kept] : kNames) {
    SCOPED_TRACE(name);
    const std::string content = "content of " + name;
    const velmora::ErrorCode error = account.Write("/" + name, content);
    if (error != velmora::kNoError) {
      EXPECT_FALSE(must_be_kept) << standin::Describe(error);
      EXPECT_FALSE(account.IsFileNameValid(name)) << "refused: " << standin::Describe(error);
      continue;
    }
    kept[name] = content;
    EXPECT_EQ(tree().Read(name), content);
    EXPECT_EQ(*account.Read("/" + name), content);
  }
  EXPECT_EQ(tree().Snapshot(), kept) << "no name was saved as another";
  EXPECT_THAT(*account.Root()->ListNames(), UnorderedElementsAreArray(tree().List()));
  // Every service takes at least the names without "?", ":", "#" or "%".
  EXPECT_GE(kept.size(), 11u);
}

TEST_P(ConnectorScenario, SomeoneElsesSaveInBetweenKeepsBothVersions) {
  tree().Put("Plan.pdf", "first");
  const RemoteAccount account = SignIn();
  Document document = *account.Open("/Plan.pdf");
  const auto before = tree().Snapshot();

  tree().Put("Plan.pdf", "theirs");
  ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);

  EXPECT_EQ(tree().Read("Plan.pdf"), "theirs");
  auto added = Added(before, tree().Snapshot());
  ASSERT_EQ(added.size(), 1u);
  const std::string copy = added.begin()->first;
  EXPECT_EQ(added.begin()->second, "mine");
  EXPECT_NE(*document.path().Name(), "Plan.pdf");

  ASSERT_EQ(document.Replace("mine again"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(tree().Read(copy), "mine again");
  EXPECT_EQ(tree().Read("Plan.pdf"), "theirs");
  EXPECT_EQ(Added(before, tree().Snapshot()).size(), 1u);
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

TEST_P(ConnectorScenario, ConflictedCopiesSavedAtOnceOnTwoComputersAreBothKept) {
  tree().Put("Plan.pdf", "first");
  const auto before = tree().Snapshot();
  // Each computer is told where its edit went, and each of those names holds that edit alone.
  std::map<std::string, std::string> told;
  for (const std::string edit : {"from one computer", "from another"}) {
    SCOPED_TRACE(edit);
    const bool is_first = edit == "from one computer";
    if (!is_first) {
      ReplaceHost(Profile::kEmpty);
      connector().Start(host());
    }
    const RemoteAccount account = SignIn();
    Document document = *account.Open("/Plan.pdf");
    tree().Put("Plan.pdf", "theirs");
    ASSERT_EQ(document.Replace(edit), velmora::kNoError);
    // A copy is named after the second of its save. The second save comes a few tenths of a
    // second after the first: both fall in one second. The module's clock may lag this one by a
    // tick, so the first save waits a little past the turn of the second.
    if (is_first) {
      std::this_thread::sleep_until(
          std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now()) +
          std::chrono::milliseconds(30));
    }
    ASSERT_EQ(document.Save(), velmora::kNoError);
    told[*document.path().Name()] = edit;
    EXPECT_EQ(document.Close(), velmora::kNoError);
  }

  EXPECT_EQ(tree().Read("Plan.pdf"), "theirs");
  std::vector<std::string> copies;
  for (const auto& [path, bytes] : Added(before, tree().Snapshot())) copies.push_back(bytes);
  EXPECT_THAT(copies, UnorderedElementsAre("from one computer", "from another"));
  ASSERT_EQ(told.size(), 2u) << "both were told " << told.begin()->first;
  const RemoteAccount account = SignIn();
  for (const auto& [name, edit] : told) EXPECT_EQ(*account.Read("/" + name), edit) << name;
}

TEST_P(ConnectorScenario, ANewDocumentWhoseNameIsTakenBeforeItsFirstSaveGoesBesideIt) {
  const RemoteAccount account = SignIn();
  Document document = *account.OpenOrCreate("/Minutes.pdf");
  tree().Put("Minutes.pdf", "the colleague's");
  const auto before = tree().Snapshot();

  // Under a name of its own, or beside the colleague's under the same name where a service allows.
  ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  const auto added = Added(before, tree().Snapshot());
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added.begin()->second, "mine");
  EXPECT_EQ(tree().Read("Minutes.pdf"), "the colleague's");

  // From now on the document is that item.
  ASSERT_EQ(document.Replace("mine again"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(Added(before, tree().Snapshot()),
            (std::map<std::string, std::string>{{added.begin()->first, "mine again"}}));
  EXPECT_EQ(tree().Read("Minutes.pdf"), "the colleague's");
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

// The reply to the upload was lost, but the service stored it: the save is done, and the next one
// replaces that version, neither a conflicted copy nor a second document of the name. When someone
// else saved over it at once, the save failed, and the next one goes beside their version.
TEST_P(ConnectorScenario, ASaveWhoseReplyWasLostIsDoneOnce) {
  const RemoteAccount account = SignIn();
  int round = 0;
  for (const bool is_new : {false, true}) {
    for (const bool overwritten : {false, true}) {
      SCOPED_TRACE(std::string(is_new ? "a new document" : "a document of the service's") +
                   (overwritten ? ", which someone else saves over at once" : ""));
      const std::string name = (is_new ? "Minutes " : "Plan ") + std::to_string(++round) + ".pdf";
      if (!is_new) tree().Put(name, "first");
      Document document = is_new ? *account.OpenOrCreate("/" + name) : *account.Open("/" + name);
      ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
      if (!connector().LoseUploadReply([&] {
            if (overwritten) tree().Put(name, "theirs");
          })) {
        GTEST_SKIP() << "the service cannot lose that reply";
      }
      const velmora::ErrorCode saved = document.Save();
      connector().ClearFaults();
      EXPECT_EQ(tree().Read(name), overwritten ? "theirs" : "mine");
      const auto before = tree().Snapshot();

      ASSERT_EQ(document.Replace("mine again"), velmora::kNoError);
      ASSERT_EQ(document.Save(), velmora::kNoError);
      const auto after = tree().Snapshot();
      if (overwritten) {
        EXPECT_NE(saved, velmora::kNoError) << "someone else's version passed for the save";
        EXPECT_EQ(tree().Read(name), "theirs");
        const auto added = Added(before, after);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added.begin()->second, "mine again");
      } else {
        EXPECT_EQ(saved, velmora::kNoError);
        EXPECT_EQ(*document.path().Name(), name);
        std::map<std::string, std::string> expected = before;
        expected[name] = "mine again";
        EXPECT_EQ(after, expected) << "no conflicted copy, no second document of the name";
      }
      EXPECT_EQ(document.Close(), velmora::kNoError);
    }
  }
}

// The reply to the upload was lost and the service could not be reached to read the item back, so
// the save failed. Back on the network, the next save finds that the service holds that content:
// its version is the document's, and the save goes in place, neither a conflicted copy nor a second
// document of the name.
TEST_P(ConnectorScenario, ASaveWhoseOutcomeWasUnknownIsSettledByItsContent) {
  const RemoteAccount account = SignIn();
  for (const bool is_new : {false, true}) {
    SCOPED_TRACE(is_new ? "a new document" : "a document of the service's");
    const std::string name = is_new ? "Minutes.pdf" : "Plan.pdf";
    if (!is_new) tree().Put(name, "first");
    Document document = is_new ? *account.OpenOrCreate("/" + name) : *account.Open("/" + name);
    ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
    if (!connector().LoseUploadReply(
            [&] { EXPECT_TRUE(connector().Inject(Fault::kNoConnection)); })) {
      GTEST_SKIP() << "the service cannot lose that reply";
    }
    EXPECT_NE(document.Save(), velmora::kNoError);
    connector().ClearFaults();
    const auto before = tree().Snapshot();
    EXPECT_EQ(before.at(name), "mine");

    ASSERT_EQ(document.Replace("mine again"), velmora::kNoError);
    ASSERT_EQ(document.Save(), velmora::kNoError);
    EXPECT_EQ(*document.path().Name(), name);
    std::map<std::string, std::string> expected = before;
    expected[name] = "mine again";
    EXPECT_EQ(tree().Snapshot(), expected) << "no conflicted copy, no second document of the name";
    EXPECT_EQ(document.Close(), velmora::kNoError);
  }
}

TEST_P(ConnectorScenario, AChangeOfContentIsSeenThoughItsTimeStaysTheSame) {
  tree().Put("Notes.pdf", "first");
  const RemoteAccount account = SignIn();
  EXPECT_EQ(*account.Read("/Notes.pdf"), "first");

  tree().PutKeepingTime("Notes.pdf", "second");
  EXPECT_EQ(*account.Read("/Notes.pdf"), "second") << "the cached copy is not served";

  Document document = *account.Open("/Notes.pdf");
  const auto before = tree().Snapshot();
  tree().PutKeepingTime("Notes.pdf", "theirs");
  ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(tree().Read("Notes.pdf"), "theirs");
  const auto added = Added(before, tree().Snapshot());
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added.begin()->second, "mine");
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

// Someone else saves while the document opens: after the module has looked at the item, and
// before its content comes.
TEST_P(ConnectorScenario, ADocumentThatChangesWhileItOpensOpensInItsNewVersion) {
  using Save = standin::Item& (standin::ItemTree::*)(std::string_view, std::string_view);
  const struct {
    const char* what;
    Save save;
  } kSaves[] = {{"a save", &standin::ItemTree::Put},
                {"a save that keeps the time", &standin::ItemTree::PutKeepingTime}};
  const RemoteAccount account = SignIn();
  for (const auto& [what, save] : kSaves) {
    SCOPED_TRACE(what);
    const std::string theirs = std::string("%PDF-1.7 their version, after ") + what;
    tree().Put("Plan.pdf", "%PDF-1.7 first");
    const RemotePath file = *account.Resolve("/Plan.pdf");
    ASSERT_TRUE(
        connector().BeforeNextDownload([&, save = save] { (tree().*save)("Plan.pdf", theirs); }));

    auto opened = Document::Open(file);
    ASSERT_EQ(opened.error(), velmora::kNoError) << standin::Describe(opened.error());
    Document document = *std::move(opened);
    EXPECT_EQ(*document.ReadAll(), theirs);

    // It was read at their version, which the next save replaces.
    const auto before = tree().Snapshot();
    ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
    ASSERT_EQ(document.Save(), velmora::kNoError);
    EXPECT_EQ(document.Close(), velmora::kNoError);
    EXPECT_EQ(tree().Read("Plan.pdf"), "mine");
    EXPECT_THAT(Added(before, tree().Snapshot()), IsEmpty()) << "no conflicted copy";
  }
}

// For some files a service states the size of something else than the content, such as a preview
// of it. The content's hash still tells.
TEST_P(ConnectorScenario, ADocumentWhoseStatedSizeIsOffOpens) {
  const std::string content = "%PDF-1.7 " + std::string(3000, 'p') + " and the end";
  tree().Put("Preview.pdf", content);
  if (!connector().StateSize("Preview.pdf", std::ssize(content) + 4096)) {
    GTEST_SKIP() << "the service states the content's size";
  }
  const RemoteAccount account = SignIn();

  EXPECT_TRUE(*account.Read("/Preview.pdf") == content);
  connector().ClearCounts();
  EXPECT_TRUE(*account.Read("/Preview.pdf") == content);
  EXPECT_EQ(connector().bytes_downloaded(), 0) << "the cached copy serves";

  // What a save wrote is cached as that version.
  {
    Document document = *account.Open("/Preview.pdf");
    ASSERT_EQ(document.Replace(content + " signed"), velmora::kNoError);
    ASSERT_EQ(document.Save(), velmora::kNoError);
    EXPECT_EQ(document.Close(), velmora::kNoError);
  }
  EXPECT_TRUE(tree().Read("Preview.pdf") == content + " signed");
  connector().ClearCounts();
  EXPECT_TRUE(*account.Read("/Preview.pdf") == content + " signed");
  EXPECT_EQ(connector().bytes_downloaded(), 0);

  // Content that the hash does not show to be the item's is still none.
  tree().Put("Preview.pdf", content + " theirs");
  INJECT_OR_SKIP(Fault::kShortDownloads);
  EXPECT_NE(account.Read("/Preview.pdf").error(), velmora::kNoError);
  connector().ClearFaults();
  EXPECT_TRUE(*account.Read("/Preview.pdf") == content + " theirs");
}

// A size of 0 is also what a service states of a file whose size it does not give. It vouches for
// no download: the hash judges, and that of an empty file is reckoned at once.
TEST_P(ConnectorScenario, AStatedSizeOfNoneVouchesForNoDownload) {
  tree().Put("Empty.pdf", "");
  const std::string content = "%PDF-1.7 " + std::string(3000, 'u') + " and the end";
  tree().Put("Unsized.pdf", content);
  const RemoteAccount account = SignIn();
  EXPECT_EQ(*account.Read("/Empty.pdf"), "");
  if (!connector().StateSize("Unsized.pdf", 0)) {
    GTEST_SKIP() << "the service states the content's size";
  }

  INJECT_OR_SKIP(Fault::kShortDownloads);
  EXPECT_NE(account.Read("/Unsized.pdf").error(), velmora::kNoError);
  connector().ClearFaults();
  EXPECT_TRUE(*account.Read("/Unsized.pdf") == content) << "nothing of the cut one was kept";
  {
    Document document = *account.Open("/Unsized.pdf");
    ASSERT_EQ(document.Save(), velmora::kNoError);
    EXPECT_EQ(document.Close(), velmora::kNoError);
  }
  EXPECT_TRUE(tree().Read("Unsized.pdf") == content);
}

// Large saves, through an upload session

std::optional<ConnectorScenario::LargeSave> ConnectorScenario::OpenForALargeSave() {
  const std::optional<std::size_t> size = connector().session_upload_size();
  if (!size) return std::nullopt;
  tree().Put("Large.pdf", "small");
  auto opened = SignIn().Open("/Large.pdf");
  EXPECT_EQ(opened.error(), velmora::kNoError) << standin::Describe(opened.error());
  if (!opened) return std::nullopt;
  LargeSave save{*std::move(opened), std::string(*size, 'x')};
  EXPECT_EQ(save.document.Replace(save.content), velmora::kNoError);
  return save;
}

void ConnectorScenario::ExpectItSavesInPlace(LargeSave& save) {
  ASSERT_EQ(save.document.Save(), velmora::kNoError);
  EXPECT_EQ(*save.document.path().Name(), "Large.pdf");
  EXPECT_TRUE(tree().Read("Large.pdf") == save.content);
  EXPECT_THAT(tree().List(), ElementsAreArray({"Large.pdf"})) << "no conflicted copy";
  EXPECT_EQ(save.document.Close(), velmora::kNoError);
}

#define OPEN_FOR_A_LARGE_SAVE_OR_SKIP(save)            \
  std::optional<LargeSave> save = OpenForALargeSave(); \
  if (!save) GTEST_SKIP() << "the connector opens no upload session"

// The reply to the request that opened a session was lost, and the session stays open: on a
// business drive it holds the document's name for hours. The next save stores the edit all the
// same, in place where the service allows it, else as a conflicted copy that the document becomes.
TEST_P(ConnectorScenario, ASessionWhoseReplyWasLostKeepsNoSaveFromStoringTheEdit) {
  OPEN_FOR_A_LARGE_SAVE_OR_SKIP(save);
  Document& document = save->document;
  INJECT_OR_SKIP(Fault::kSessionReplyLost);
  EXPECT_NE(document.Save(), velmora::kNoError);
  EXPECT_EQ(tree().Read("Large.pdf"), "small");

  connector().ClearFaults();
  ASSERT_EQ(document.Save(), velmora::kNoError);
  const std::string saved_as = *document.path().Name();
  EXPECT_TRUE(tree().Read(saved_as) == save->content) << saved_as;
  EXPECT_EQ(tree().List().size(), saved_as == "Large.pdf" ? 1u : 2u);
  if (saved_as != "Large.pdf") {
    EXPECT_EQ(tree().Read("Large.pdf"), "small");
  }
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

TEST_P(ConnectorScenario, ALargeSaveWhoseLastReplyWasLostIsDone) {
  OPEN_FOR_A_LARGE_SAVE_OR_SKIP(save);
  if (!connector().LoseUploadReply({})) GTEST_SKIP() << "the service cannot lose that reply";
  ExpectItSavesInPlace(*save);
}

// A 412 to the condition of a session is no proof that someone else saved.
TEST_P(ConnectorScenario, ALargeSaveOfAnUnchangedDocumentGoesInPlace) {
  OPEN_FOR_A_LARGE_SAVE_OR_SKIP(save);
  INJECT_OR_SKIP(Fault::kSessionConditionRefused);
  ExpectItSavesInPlace(*save);
}

// Another computer's save that lands while ours goes up is kept at its name, and ours goes beside
// it: whether one conditional request carries the document or an upload session does, which
// refuses its condition.
TEST_P(ConnectorScenario, ASaveThatLandsWhileALargeOneGoesUpIsKept) {
  const std::optional<std::size_t> session_size = connector().session_upload_size();
  if (!session_size) GTEST_SKIP() << "the connector opens no upload session";
  INJECT_OR_SKIP(Fault::kSessionConditionRefused);
  const RemoteAccount account = SignIn();
  int round = 0;
  for (const std::size_t size : {*session_size - 1, *session_size}) {
    for (const UploadMoment moment :
         {UploadMoment::kContentStarts, UploadMoment::kLastPartStarts}) {
      SCOPED_TRACE(std::to_string(size) + " bytes, " +
                   (moment == UploadMoment::kContentStarts ? "as the content starts to go up"
                                                           : "as its last part goes up"));
      const std::string name = "Large " + std::to_string(++round) + ".pdf";
      tree().Put(name, "small");
      Document document = *account.Open("/" + name);
      const std::string mine(size, 'x');
      ASSERT_EQ(document.Replace(mine), velmora::kNoError);
      if (!connector().DuringNextUpload(moment, [&] { tree().Put(name, "theirs"); })) {
        GTEST_SKIP() << "the service cannot have a save land during an upload";
      }
      connector().ClearCounts();
      ASSERT_EQ(document.Save(), velmora::kNoError);
      connector().ClearFaults();
      if (size == *session_size) {
        EXPECT_THAT(connector().requests(), Contains(testing::StartsWith("DELETE ")))
            << "the session that the save gave up is not ended";
      }
      const std::string saved_as = *document.path().Name();
      EXPECT_NE(saved_as, name);
      EXPECT_TRUE(tree().Read(name) == "theirs") << "their version is overwritten";
      EXPECT_TRUE(tree().Read(saved_as) == mine);
      EXPECT_EQ(tree().List().size(), 2u);
      EXPECT_EQ(document.Close(), velmora::kNoError);
      tree().Remove(name);
      if (saved_as != name) tree().Remove(saved_as);
      ASSERT_TRUE(connector().Inject(Fault::kSessionConditionRefused));
    }
  }
}

// The user cancels a large save as its first, a middle or its last chunk goes up. The save fails,
// and ends the session that it opened, which on a business drive would hold the document's name
// for hours: the next save goes in place.
TEST_P(ConnectorScenario, ACancelledLargeSaveEndsItsSession) {
  for (const UploadMoment moment :
       {UploadMoment::kContentStarts, UploadMoment::kMidway, UploadMoment::kContentEnds}) {
    SCOPED_TRACE(moment == UploadMoment::kContentStarts ? "at the first chunk"
                 : moment == UploadMoment::kMidway      ? "at a middle chunk"
                                                        : "at the last chunk");
    OPEN_FOR_A_LARGE_SAVE_OR_SKIP(save);
    if (!connector().DuringNextUpload(moment, [&] { host().progress().Cancel(); })) {
      GTEST_SKIP() << "the service cannot act during an upload";
    }
    EXPECT_NE(save->document.Save(), velmora::kNoError);
    connector().ClearFaults();
    EXPECT_EQ(tree().Read("Large.pdf"), "small");
    ExpectItSavesInPlace(*save);
    tree().Remove("Large.pdf");
  }
}

// Another computer renames the document and puts a new file of its own under the old name while
// a large save goes up. The save replaces no file of theirs: it lands where a small one lands, in
// the document that it read under its new name or beside both as a conflicted copy. Whether the
// session's condition is honoured or refused, and whether they act as the session opens or before
// its last chunk.
TEST_P(ConnectorScenario, ALargeSaveReplacesNoFileThatTookTheDocumentsName) {
  const std::optional<std::size_t> session_size = connector().session_upload_size();
  if (!session_size) GTEST_SKIP() << "the connector opens no upload session";
  const RemoteAccount account = SignIn();
  int round = 0;
  // Answers whether the save went into the renamed document, rather than beside it.
  const auto save_across_a_rename = [&](const std::string& mine, UploadMoment moment) {
    const std::string name = "Large " + std::to_string(++round) + ".pdf";
    const std::string renamed = "Renamed " + std::to_string(round) + ".pdf";
    tree().Put(name, "small");
    Document document = *account.Open("/" + name);
    EXPECT_EQ(document.Replace(mine), velmora::kNoError);
    const bool can = connector().DuringNextUpload(moment, [&] {
      tree().Move(tree().At(name), tree().root(), renamed);
      tree().Put(name, "theirs");
    });
    if (!can) return std::optional<bool>();
    EXPECT_EQ(document.Save(), velmora::kNoError);
    connector().ClearFaults();
    const std::string saved_as = *document.path().Name();
    const bool into_the_renamed = saved_as == renamed;
    EXPECT_TRUE(tree().Read(name) == "theirs") << "their new file is overwritten";
    EXPECT_NE(saved_as, name);
    EXPECT_TRUE(tree().Read(saved_as) == mine) << saved_as;
    if (!into_the_renamed) {
      EXPECT_EQ(tree().Read(renamed), "small");
    }
    EXPECT_EQ(tree().List().size(), into_the_renamed ? 2u : 3u);
    EXPECT_EQ(document.Close(), velmora::kNoError);
    for (const std::string& path : tree().List()) tree().Remove(path);
    return std::optional<bool>(into_the_renamed);
  };

  const std::optional<bool> small = save_across_a_rename("mine", UploadMoment::kContentStarts);
  if (!small) GTEST_SKIP() << "the service cannot have a save land during an upload";
  const std::string mine(*session_size, 'x');
  for (const bool refused : {false, true}) {
    if (refused) INJECT_OR_SKIP(Fault::kSessionConditionRefused);
    for (const UploadMoment moment : {UploadMoment::kSessionOpens, UploadMoment::kLastPartStarts}) {
      SCOPED_TRACE(std::string(refused ? "condition refused, " : "condition honoured, ") +
                   (moment == UploadMoment::kSessionOpens ? "as the session opens"
                                                          : "as its last part goes up"));
      EXPECT_EQ(save_across_a_rename(mine, moment), small) << "not where a small save goes";
    }
  }
}

// The cache

// The host hands the module a copy of its own for the item's cache, such as one that it has
// signed. Answers whether the module kept it.
bool HandInTheHostsCopy(standin::Host& host, const RemotePath& item,
                        const std::filesystem::path& local, std::string_view content) {
  WriteWholeFile(local, content);
  const velmora::HostFile handle =
      host.files().OpenOwn(host.file_systems().default_one(), local, velmora::kOpenRead);
  standin::Cabinet replace = {{"replaceConnectorCache", standin::Pointer{"QBFile", handle}}};
  const velmora::ErrorCode error = item.Perform("replaceConnectorCache", replace);
  host.files().Withdraw(handle);
  EXPECT_EQ(replace.Get<bool>("replaceConnectorCache"), error == velmora::kNoError);
  return error == velmora::kNoError;
}

// The host may put a copy of its own in the cache, such as one that it has signed. It stands for
// the version that the item had then, whatever its length.
TEST_P(ConnectorScenario, TheHostsOwnCopyStandsForItsVersion) {
  tree().Put("Signed.pdf", "%PDF-1.7 as the service holds it");
  const std::string id = connector().AddAccount(host(), 0);
  ASSERT_EQ(*AccountOf(id).Read("/Signed.pdf"), "%PDF-1.7 as the service holds it");

  const std::string own = "%PDF-1.7 as the host keeps it, signed";
  ASSERT_TRUE(HandInTheHostsCopy(host(), *AccountOf(id).Resolve("/Signed.pdf"),
                                 scratch() / "own copy.pdf", own));

  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "after a restart" : "at once");
    if (restarted) Restart();
    connector().ClearCounts();
    EXPECT_EQ(*AccountOf(id).Read("/Signed.pdf"), own);
    EXPECT_EQ(connector().bytes_downloaded(), 0);
  }

  tree().Put("Signed.pdf", "%PDF-1.7 a new version");
  EXPECT_EQ(*AccountOf(id).Read("/Signed.pdf"), "%PDF-1.7 a new version");
}

// The host's copy comes from the document of the item that it has open, or that it closed last,
// and stands for the version of that document. Once the cache has taken a newer version in, the
// copy passes for neither.
TEST_P(ConnectorScenario, TheHostsCopyOfAnOlderVersionNeverPassesForANewerOne) {
  const RemoteAccount account = SignIn();
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "after its document closed" : "while its document is open");
    const std::string location = closed ? "/Closed.pdf" : "/Open.pdf";
    tree().Put(location.substr(1), "%PDF-1.7 version one");
    std::optional<Document> opened = *account.Open(location, velmora::kOpenRead);
    if (closed) {
      EXPECT_EQ(opened->Close(), velmora::kNoError);
      opened.reset();
    }
    EXPECT_TRUE(HandInTheHostsCopy(host(), *account.Resolve(location), scratch() / "first copy.pdf",
                                   "%PDF-1.7 version one, signed"));
    EXPECT_EQ(*account.Read(location), "%PDF-1.7 version one, signed");

    tree().Put(location.substr(1), "%PDF-1.7 version two, from another computer");
    {
      standin::Cabinet acquire = {{"showDownloadProgress", false}};
      ASSERT_EQ(account.Resolve(location)->Perform("acquireLocalCopyFromPathName", acquire),
                velmora::kNoError);
      EXPECT_EQ(account.file_system().Perform("releaseLocalCopyOfPathName", acquire),
                velmora::kNoError);
    }
    EXPECT_FALSE(HandInTheHostsCopy(host(), *account.Resolve(location), scratch() / "own copy.pdf",
                                    "%PDF-1.7 version one, as the host keeps it"));

    EXPECT_EQ(*account.Read(location), "%PDF-1.7 version two, from another computer");
    {
      Document again = *account.Open(location);
      EXPECT_EQ(*again.ReadAll(), "%PDF-1.7 version two, from another computer");
      ASSERT_EQ(again.Save(), velmora::kNoError);
      EXPECT_EQ(again.Close(), velmora::kNoError);
    }
    EXPECT_EQ(tree().Read(location.substr(1)), "%PDF-1.7 version two, from another computer");
    if (opened) {
      EXPECT_EQ(opened->Close(), velmora::kNoError);
    }
  }
  EXPECT_THAT(tree().List(), UnorderedElementsAre("Closed.pdf", "Open.pdf"));
}

// The process may end at any moment of an open that caches a document, the index's rewrite
// included: the next start still has the copies that were cached before, and keeps nothing that
// its index does not name.
TEST_P(ConnectorScenario, TheCacheOutlivesAnOpenThatNeverEnded) {
  constexpr int kMostFileOperations = 1000;
  tree().Put("Kept.pdf", "kept");
  const std::string id = connector().AddAccount(host(), 0);
  ASSERT_EQ(*AccountOf(id).Read("/Kept.pdf"), "kept");
  const std::filesystem::path store = *CacheOf(id);

  for (int n = 1; n < kMostFileOperations; ++n) {
    SCOPED_TRACE("the process ended at file operation " + std::to_string(n) + " of the open");
    tree().Put("New.pdf", "version " + std::to_string(n));  // So that it is downloaded.
    host().faults().EndFileOperationsAt(n);
    const auto read = AccountOf(id).Read("/New.pdf");
    if (host().faults().struck() == 0) {
      EXPECT_EQ(*read, "version " + std::to_string(n));
      break;
    }
    AllowLeftoverTempFiles();
    // A host that starts clears its temporary folder. It starts a day later, when no process can
    // still be writing what the one that ended left in the cache.
    Restart([&](standin::Host& next) {
      for (const auto& file : next.paths().TempFiles()) std::filesystem::remove_all(file);
      for (const auto& file : std::filesystem::recursive_directory_iterator(store)) {
        if (file.is_regular_file()) {
          std::filesystem::last_write_time(file, file.last_write_time() - std::chrono::hours(24));
        }
      }
    });

    connector().ClearCounts();
    EXPECT_EQ(*AccountOf(id).Read("/Kept.pdf"), "kept");
    EXPECT_EQ(connector().bytes_downloaded(), 0) << "the index still names the kept copy";
    EXPECT_THAT(Strays(store), IsEmpty());
  }
}

// Faults

TEST_P(ConnectorScenario, AnExpiredTokenIsRefreshedBeforeTheRequest) {
  tree().Put("Fresh.pdf", "fresh");
  const std::string id = connector().AddAccount(host(), 0);
  INJECT_OR_SKIP(Fault::kExpiringToken);
  ExpireStoredToken(id);
  Restart();
  const int refreshes = connector().refresh_count();

  EXPECT_EQ(*AccountOf(id).Read("/Fresh.pdf"), "fresh");
  ASSERT_EQ(AccountOf(id).Write("/Fresh.pdf", "fresher"), velmora::kNoError);
  EXPECT_EQ(tree().Read("Fresh.pdf"), "fresher");
  const int refreshed = connector().refresh_count();
  EXPECT_GT(refreshed, refreshes);

  Restart();
  tree().Put("Fresh.pdf", "freshest");
  EXPECT_EQ(*AccountOf(id).Read("/Fresh.pdf"), "freshest");
  EXPECT_EQ(connector().refresh_count(), refreshed) << "the new token was kept";
}

TEST_P(ConnectorScenario, ARefusedTokenAsksForANewSignIn) {
  tree().Put("Locked.pdf", "locked");
  const RemoteAccount account = SignIn();
  const RemotePath file = *account.Resolve("/Locked.pdf");
  INJECT_OR_SKIP(Fault::kUnauthorized);

  EXPECT_EQ(Document::Open(file).error(), velmora::kFileErrorAccessDenied);
  connector().ClearFaults();
  EXPECT_EQ(Document::Open(file).error(), velmora::kFileErrorAccessDenied)
      << "the account has lost its tokens";

  EXPECT_EQ(SignIn().id(), account.id()) << "signing in again keeps the account";
  EXPECT_EQ(*account.Read("/Locked.pdf"), "locked");
}

TEST_P(ConnectorScenario, WithoutAConnectionNothingPassesForDone) {
  tree().Put("Away.pdf", "away");
  tree().Put("Unread.pdf", "unread");
  const RemoteAccount account = SignIn();
  const RemotePath unread = *account.Resolve("/Unread.pdf");
  Document document = *account.Open("/Away.pdf");
  INJECT_OR_SKIP(Fault::kNoConnection);

  EXPECT_EQ(Document::Open(unread).error(), velmora::kFileErrorIo);
  ASSERT_EQ(document.Replace("offline edit"), velmora::kNoError);
  EXPECT_EQ(document.Save(), velmora::kFileErrorIo);
  EXPECT_EQ(tree().Read("Away.pdf"), "away");

  connector().ClearFaults();
  EXPECT_EQ(document.Save(), velmora::kNoError) << "the failed save can be tried again";
  EXPECT_EQ(tree().Read("Away.pdf"), "offline edit");
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

TEST_P(ConnectorScenario, ADownloadCutShortWithCorrectFramingIsNoDocument) {
  const std::string content = "%PDF-1.7 " + std::string(5000, 'w') + " and the end";
  tree().Put("Whole.pdf", content);
  const RemoteAccount account = SignIn();
  const RemotePath file = *account.Resolve("/Whole.pdf");
  INJECT_OR_SKIP(Fault::kShortDownloads);

  EXPECT_NE(Document::Open(file).error(), velmora::kNoError);
  connector().ClearFaults();

  // Nothing of the cut was kept, so the next save starts from the whole document.
  Document document = *account.Open("/Whole.pdf");
  EXPECT_TRUE(*document.ReadAll() == content) << "the document was read whole";
  ASSERT_EQ(document.Replace(content + " changed"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(document.Close(), velmora::kNoError);
  EXPECT_TRUE(tree().Read("Whole.pdf") == content + " changed");
}

TEST_P(ConnectorScenario, AFullDriveRefusesTheSave) {
  tree().Put("Big.pdf", "small");
  const RemoteAccount account = SignIn();
  const auto before = tree().Snapshot();
  INJECT_OR_SKIP(Fault::kDriveFull);

  EXPECT_EQ(account.Write("/Big.pdf", "much larger than before"), velmora::kFileErrorDiskFull);
  EXPECT_EQ(account.Write("/New.pdf", "new"), velmora::kFileErrorDiskFull);
  EXPECT_EQ(tree().Snapshot(), before);
}

// However far down the write that found the local disk full, the user is told so; a write that
// failed for another reason, or for none that the host gave, claims nothing of the kind. A save
// need not write at all, but when it fails, it fails as its open would have.
TEST_P(ConnectorScenario, AFullDiskSaysSo) {
  constexpr char kNoRoom[] = "there is no room left (0x400a0003)";
  const struct {
    const char* what;
    const char* call;
    standin::HostFault fault;  // At every call.
    std::string open_says;     // Empty when the open succeeds.
    std::string save_says;
  } kWriteFailures[] = {
      {"bytes",
       "WriteFile",
       {.code = velmora::kFileErrorDiskFull, .raise = true},
       kNoRoom,
       kNoRoom},
      {"a size", "SetFileEnd64", {.code = velmora::kFileErrorDiskFull}, kNoRoom, kNoRoom},
      {"a new file", "OpenFile", {.code = velmora::kFileErrorDiskFull}, kNoRoom, kNoRoom},
      {"the cache's copy", "CopyFileToPath", {.code = velmora::kFileErrorDiskFull}, "", ""},
      {"bytes, for another reason",
       "WriteFile",
       {.code = velmora::kFileErrorIo, .raise = true},
       "the operation failed (0x400a0001)",
       "the content could not be written (0x400a0008)"},
      {"bytes, for no reason given",
       "WriteFile",
       {},
       "the operation failed (0x400a0001)",
       "the content could not be written (0x400a0008)"},
  };
  const RemoteAccount account = SignIn();
  int documents = 0;
  for (const auto& failure : kWriteFailures) {
    SCOPED_TRACE(std::string("a write of ") + failure.what + " fails");
    const std::string name = "Doc" + std::to_string(++documents) + ".pdf";
    tree().Put(name, "%PDF-1.7 on the service");

    host().faults().Fail(failure.call, failure.fault);
    const auto opened = account.Read("/" + name);
    host().faults().Clear();
    if (failure.open_says.empty()) {
      EXPECT_EQ(opened.error(), velmora::kNoError) << standin::Describe(opened.error());
    } else {
      EXPECT_EQ(standin::Describe(opened.error()), failure.open_says);
    }

    Document document = *account.Open("/" + name);
    ASSERT_EQ(document.Replace("%PDF-1.7 changed"), velmora::kNoError);
    host().faults().Fail(failure.call, failure.fault);
    const velmora::ErrorCode saved = document.Save();
    host().faults().Clear();
    if (saved == velmora::kNoError) {
      EXPECT_EQ(tree().Read(name), "%PDF-1.7 changed");
    } else {
      EXPECT_EQ(standin::Describe(saved), failure.save_says);
      EXPECT_EQ(tree().Read(name), "%PDF-1.7 on the service");
    }
    EXPECT_EQ(document.Close(), velmora::kNoError);
  }
}

}  // namespace cirrolink::scenarios
