#include "tests/scenarios/services_connector.h"

namespace cirrolink::scenarios {
namespace {

class GDriveScenarios : public ServicesConnector {
 public:
  explicit GDriveScenarios(const std::filesystem::path& folder)
      : ServicesConnector(folder, "googleDrive") {}
};

INSTANTIATE_CONNECTOR_SCENARIOS(GoogleDrive, GDriveScenarios);

}  // namespace
}  // namespace cirrolink::scenarios
