// The scenarios on Box, in the built module, against the stand-in Box.

#include "tests/scenarios/services_connector.h"

namespace cirrolink::scenarios {
namespace {

class BoxScenarios : public ServicesConnector {
 public:
  explicit BoxScenarios(const std::filesystem::path& folder) : ServicesConnector(folder, "box") {}

  // Box asks for a further page by its offset, which names no host.
  bool Inject(Fault fault) override {
    return fault != Fault::kForeignNextLink && ServicesConnector::Inject(fault);
  }
};

INSTANTIATE_CONNECTOR_SCENARIOS(Box, BoxScenarios);

}  // namespace
}  // namespace cirrolink::scenarios
