// The scenarios on one connector whose requests cross real TLS on loopback, as from a network.

#include "tests/scenarios/services_connector.h"

namespace cirrolink::scenarios {
namespace {

class OneDriveOverTls : public ServicesConnector {
 public:
  explicit OneDriveOverTls(const std::filesystem::path& folder)
      : ServicesConnector(folder, "onedrive", Transport::kTls) {}

  std::optional<std::string> Skip(std::string_view scenario) const override {
    if (scenario.find("OfTheRoadMayFail") != std::string_view::npos) {
      return "the fault sweep runs without TLS, which would add only time to it";
    }
    return std::nullopt;
  }
};

}  // namespace

INSTANTIATE_CONNECTOR_SCENARIOS(OneDriveOverTls, OneDriveOverTls);

}  // namespace cirrolink::scenarios
