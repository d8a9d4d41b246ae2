#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "standin/services/faults.h"
#include "standin/services/microsoft/microsoft.h"
#include "standin/services/microsoft/tenant.h"
#include "tests/scenarios/services_connector.h"

namespace cirrolink::scenarios {
namespace {

// An account of the library "Shared Documents", added from its address as a browser shows it.
class SharePointScenarios : public ServicesConnector {
 public:
  explicit SharePointScenarios(const std::filesystem::path& folder)
      : ServicesConnector(folder, "sharepoint") {}

  // The user checks each document out as it opens, confirms its properties, and checks it in
  // when it closes.
  void Start(standin::Host& host) override {
    host.alerts().on_alert = [](const standin::Alert&) { return 1u; };
    host.dialogs().on_dialog = [](standin::Dialog& dialog) { dialog.Press(velmora::kItemOk); };
    // Graph may give a file a new content tag as it is checked out, checked in or given
    // properties. Where another user's save meets the user's own check-outs, the library does so.
    const std::string_view scenario = testing::UnitTest::GetInstance()->current_test_info()->name();
    if (scenario.starts_with("SomeoneElsesSaveInBetweenKeepsBothVersions")) {
      services().Get<standin::microsoft::Microsoft>().Library().MoveContentTagWithMetadata();
    }
    ServicesConnector::Start(host);
  }

  // Over 250 MiB.
  std::optional<std::size_t> session_upload_size() const override {
    return std::size_t{250} * 1024 * 1024 + 1;
  }

  // Signs user 0 in to an account whose root is the library's folder `folder`, named as a
  // browser's address names it.
  std::string AddFolderAccount(standin::Host& host, const std::string& folder) {
    services().OAuth(key()).SignInAs(users().front());
    const std::string address =
        LibraryView() + "&id=%2Fsites%2FTeam%2FShared%20Documents%2F" + folder;
    const auto id = host.accounts().Add(key(), {{"sharepointSite", standin::Text{address}}});
    if (!id) throw std::runtime_error("the sign-in to a folder failed");
    return *id;
  }

 protected:
  standin::Cabinet SignInParameters() const override {
    return {{"sharepointSite", standin::Text{LibraryView()}}};
  }

 private:
  static std::string LibraryView() {
    return std::string(standin::microsoft::kTeamSiteUrl) +
           "/Shared%20Documents/Forms/AllItems.aspx?viewid=%7B0%7D";
  }
};

}  // namespace

// Where the folder at the account's root cannot be looked up by its path, its listing must not run
// on into the library's root, whose page the links of a listing by path lead to.
TEST_P(ConnectorScenario, AnAccountRootedInAFolderListsThatFolderWhole) {
  std::vector<std::string> names;
  for (int i = 0; i < 7; ++i) {
    names.push_back("Plan " + std::to_string(i) + ".pdf");
    tree().Put("Projects/" + names.back(), "plan");
  }
  for (int i = 0; i < 5; ++i) tree().Put("Library " + std::to_string(i) + ".pdf", "other");
  connector().SetPageSize(3);
  auto& sharepoint = dynamic_cast<SharePointScenarios&>(connector());
  const standin::RemoteAccount account = AccountOf(sharepoint.AddFolderAccount(host(), "Projects"));

  // The look-up of the folder, as the host asks for the account's root, finds no connection.
  sharepoint.services().Inject(standin::Requests("GET", "/root:/Projects"),
                               standin::fault::NoConnection(), 1);
  const auto listed = account.Root()->ListNames();
  EXPECT_EQ(connector().requests_hit(), 1);
  ASSERT_TRUE(listed) << standin::Describe(listed.error());
  EXPECT_THAT(*listed, testing::UnorderedElementsAreArray(names));
}

INSTANTIATE_CONNECTOR_SCENARIOS(SharePoint, SharePointScenarios);

}  // namespace cirrolink::scenarios
