// The scenarios on Box, in the built module, against the stand-in Box.

#include "tests/scenarios/services_connector.h"

namespace cirrolink::scenarios {
namespace {

class BoxScenarios : public ServicesConnector {
 public:
  explicit BoxScenarios(const std::filesystem::path& folder) : ServicesConnector(folder, "box") {}

  // Box's pages are fetched inside the listing.
  bool HostTakesPages() const override { return false; }
};

INSTANTIATE_CONNECTOR_SCENARIOS(Box, BoxScenarios);

}  // namespace
}  // namespace cirrolink::scenarios
