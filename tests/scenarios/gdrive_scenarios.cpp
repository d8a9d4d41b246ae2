#include "tests/scenarios/services_connector.h"

namespace cirrolink::scenarios {
namespace {

class GDriveScenarios : public ServicesConnector {
 public:
  explicit GDriveScenarios(const std::filesystem::path& folder)
      : ServicesConnector(folder, "googleDrive") {}

  std::optional<std::string> Skip(std::string_view scenario) const override {
    if (scenario.starts_with("AFolderOfSeveralPagesListsEachChildOnce")) {
      return "Drive's pages are fetched inside the listing, so the host never takes one by one; "
             "the connector's own tests list folders of many pages";
    }
    return std::nullopt;
  }
};

INSTANTIATE_CONNECTOR_SCENARIOS(GoogleDrive, GDriveScenarios);

}  // namespace
}  // namespace cirrolink::scenarios
