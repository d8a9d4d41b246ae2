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
    ServicesConnector::Start(host);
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
