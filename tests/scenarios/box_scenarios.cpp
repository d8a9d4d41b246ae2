// The scenarios on Box, in the built module, against the stand-in Box.

#include "tests/scenarios/services_connector.h"

namespace cirrolink::scenarios {
namespace {

class BoxScenarios : public ServicesConnector {
 public:
  explicit BoxScenarios(const std::filesystem::path& folder) : ServicesConnector(folder, "box") {}

  std::optional<std::string> Skip(std::string_view scenario) const override {
    if (scenario.starts_with("AFolderOfSeveralPagesListsEachChildOnce")) {
      return "Box's pages are fetched inside the listing, so the host never takes one by one; "
             "the connector's own tests list folders of many pages";
    }
    return std::nullopt;
  }
};

INSTANTIATE_CONNECTOR_SCENARIOS(Box, BoxScenarios);

}  // namespace
}  // namespace cirrolink::scenarios
