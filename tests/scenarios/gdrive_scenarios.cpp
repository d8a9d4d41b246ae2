// The scenarios on Google Drive, in the built module, against the stand-in Drive.

#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace

// Long names make this folder's whole listing heavier than any reply the module reads, while a
// page of 1,000 of its entries, the most that Drive sends at once, stays well within it.
TEST_P(ConnectorScenario, AFolderHeavierThanAnyReplyListsWhole) {
  constexpr int kItems = 3'500;
  constexpr std::size_t kLongName = 10'000;

  std::vector<std::string> names;
  for (int i = 0; i < kItems; ++i) {
    const std::string number = std::to_string(i);
    std::string name = std::string(4 - number.size(), '0') + number + " ";
    name.resize(kLongName, 'n');
    tree().MakeFolder("Heavy/" + name);
    names.push_back(name + "/");
  }

  auto listed = SignIn().Resolve("/Heavy")->ListNames();
  ASSERT_TRUE(listed) << standin::Describe(listed.error());
  // Sorted, as a matcher that ignores the order would take a while over so many.
  std::ranges::sort(*listed);
  EXPECT_TRUE(*listed == names) << listed->size() << " names listed, of " << names.size();
}

INSTANTIATE_CONNECTOR_SCENARIOS(GoogleDrive, GDriveScenarios);

}  // namespace cirrolink::scenarios
