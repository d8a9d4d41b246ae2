#include "tests/scenarios/services_connector.h"

namespace cirrolink::scenarios {
namespace {

class GDriveScenarios : public ServicesConnector {
 public:
  explicit GDriveScenarios(const std::filesystem::path& folder)
      : ServicesConnector(folder, "googleDrive") {}

  // Drive asks for a further page by a token, which names no host.
  bool Inject(Fault fault) override {
    return fault != Fault::kForeignNextLink && ServicesConnector::Inject(fault);
  }
};

INSTANTIATE_CONNECTOR_SCENARIOS(GoogleDrive, GDriveScenarios);

}  // namespace
}  // namespace cirrolink::scenarios
