#include "standin/services/microsoft/tenant.h"
#include "tests/scenarios/services_connector.h"

namespace cirrolink::scenarios {
namespace {

// An account of the library "Shared Documents", added from its address as a browser shows it.
class SharePointScenarios : public ServicesConnector {
 public:
  explicit SharePointScenarios(const std::filesystem::path& folder)
      : ServicesConnector(folder, "sharepoint") {}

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
