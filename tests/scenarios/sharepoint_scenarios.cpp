#include <string_view>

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

 protected:
  standin::Cabinet SignInParameters() const override {
    const std::string library = std::string(standin::microsoft::kTeamSiteUrl) +
                                "/Shared%20Documents/Forms/AllItems.aspx?viewid=%7B0%7D";
    return {{"sharepointSite", standin::Text{library}}};
  }
};

}  // namespace

INSTANTIATE_CONNECTOR_SCENARIOS(SharePoint, SharePointScenarios);

}  // namespace cirrolink::scenarios
