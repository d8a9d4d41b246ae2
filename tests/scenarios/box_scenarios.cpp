// The scenarios on Box, in the built module, against the stand-in Box.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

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

// "Item 0042" for (42, 4).
std::string Numbered(int number, int digits) {
  const std::string text = std::to_string(number);
  return "Item " + std::string(static_cast<std::size_t>(digits) - text.size(), '0') + text;
}

}  // namespace

// Box refuses an offset over 10,000, and each of its entries may carry the names of all its
// folder's ancestors. Folders stand for the items: they need no content.
TEST_P(ConnectorScenario, LargeFoldersAndHeavyPagesListWhole) {
  // Over 11,000, a listing in pages of 1,000 reaches an offset over 10,000.
  constexpr int kManyItems = 11'001;
  // 30 folders deep, with names of 255 characters: each entry's ancestors come to some 10 KB.
  constexpr int kDepth = 30;
  constexpr std::size_t kLongName = 255;
  constexpr int kHeavyItems = 1'000;

  std::vector<std::string> many;
  for (int i = 0; i < kManyItems; ++i) {
    const std::string name = Numbered(i, 5);
    tree().MakeFolder("Many/" + name);
    many.push_back(name + "/");
  }
  std::string deep;
  for (int level = 10; level < 10 + kDepth; ++level) {
    const std::string start = "Level " + std::to_string(level) + " ";
    deep += "/" + start + std::string(kLongName - start.size(), 'n');
  }
  std::vector<std::string> heavy;
  for (int i = 0; i < kHeavyItems; ++i) {
    const std::string name = Numbered(i, 4);
    tree().MakeFolder(deep.substr(1) + "/" + name);
    heavy.push_back(name + "/");
  }

  const standin::RemoteAccount account = SignIn();
  for (const auto& [folder, names] :
       {std::pair(std::string("/Many"), many), std::pair(deep, heavy)}) {
    SCOPED_TRACE(folder.substr(0, 20));
    auto listed = account.Resolve(folder)->ListNames();
    ASSERT_TRUE(listed) << standin::Describe(listed.error());
    // Sorted, as a matcher that ignores the order would take a while over so many.
    std::ranges::sort(*listed);
    EXPECT_TRUE(*listed == names) << listed->size() << " names listed, of " << names.size();
  }
}

INSTANTIATE_CONNECTOR_SCENARIOS(Box, BoxScenarios);

}  // namespace cirrolink::scenarios
