// The scenarios on OneDrive and OneDrive for Business, in each endpoint generation of each.

#include <gmock/gmock.h>

#include "standin/services/faults.h"
#include "tests/scenarios/services_connector.h"

namespace cirrolink::scenarios {
namespace {

using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;

// The smallest document that goes up through an upload session: over 250 MiB, which one request
// carries.
constexpr std::size_t kSessionUpload = std::size_t{250} * 1024 * 1024 + 1;

// The host's switches, which a new host must be given before the module starts.
struct Switches {
  bool graph;
  bool business_v2;
};

class OneDriveScenarios : public ServicesConnector {
 public:
  OneDriveScenarios(const std::filesystem::path& folder, std::string key, Switches switches)
      : ServicesConnector(folder, std::move(key)), switches_(switches) {}

  void Start(standin::Host& host) override {
    standin::Settings& settings = host.settings();
    settings.graph_for_onedrive = switches_.graph;
    settings.v2_for_onedrive_business = switches_.business_v2;
    // A v2 business account holds the token that Graph gives for everything, which a host takes
    // only while it checks resources.
    settings.resource_check_for_onedrive_business = switches_.business_v2;
    ServicesConnector::Start(host);
  }

  std::optional<std::size_t> session_upload_size() const override { return kSessionUpload; }

 private:
  Switches switches_;
};

template <const char* kKey, bool kGraph, bool kBusinessV2>
class Generation : public OneDriveScenarios {
 public:
  explicit Generation(const std::filesystem::path& folder)
      : OneDriveScenarios(folder, kKey, {kGraph, kBusinessV2}) {}
};

constexpr char kPersonal[] = "onedrive";
constexpr char kBusiness[] = "onedrivebusiness";

using PersonalGraph = Generation<kPersonal, true, true>;
using PersonalLegacy = Generation<kPersonal, false, false>;
using BusinessV2 = Generation<kBusiness, true, true>;
using BusinessV1 = Generation<kBusiness, true, false>;

}  // namespace

// A business drive refuses a second session for a name while the first is open, for hours.
TEST_P(ConnectorScenario, ALargeSaveThatFailsCanBeSavedAgain) {
  tree().Put("Large.pdf", "small");
  const standin::RemoteAccount account = SignIn();
  standin::Document document = *account.Open("/Large.pdf");
  const std::string content(kSessionUpload, 'x');
  ASSERT_EQ(document.Replace(content), velmora::kNoError);

  dynamic_cast<ServicesConnector&>(connector())
      .services()
      .Inject(standin::Requests("PUT", "/uploadSession?"), standin::fault::Status(500), 1);
  EXPECT_NE(document.Save(), velmora::kNoError);
  EXPECT_EQ(tree().Read("Large.pdf"), "small");

  connector().ClearFaults();
  EXPECT_EQ(document.Save(), velmora::kNoError);
  EXPECT_TRUE(tree().Read("Large.pdf") == content);
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

// A session that the save gives up and cannot end stays until it expires: the log says so, and
// holds nothing of its address, which is its own authority.
TEST_P(ConnectorScenario, ASessionThatCannotBeEndedIsLogged) {
  tree().Put("Large.pdf", "small");
  standin::Document document = *SignIn().Open("/Large.pdf");
  ASSERT_EQ(document.Replace(std::string(kSessionUpload, 'x')), velmora::kNoError);
  standin::Services& services = dynamic_cast<ServicesConnector&>(connector()).services();
  services.Inject(standin::Requests("PUT", "/uploadSession?"), standin::fault::Status(500), 1);
  services.Inject(standin::Requests("DELETE", "/uploadSession?"), standin::fault::NoConnection(),
                  1);
  EXPECT_NE(document.Save(), velmora::kNoError);
  std::vector<std::string> logged;
  for (const standin::LogLine& line : host().journal().log) logged.push_back(line.text);
  EXPECT_THAT(logged, Contains(HasSubstr("upload session")));
  EXPECT_THAT(logged, Each(Not(HasSubstr("/uploadSession"))));
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

INSTANTIATE_CONNECTOR_SCENARIOS(OneDriveGraph, PersonalGraph);
INSTANTIATE_CONNECTOR_SCENARIOS(OneDriveLegacy, PersonalLegacy);
INSTANTIATE_CONNECTOR_SCENARIOS(OneDriveBusinessV2, BusinessV2);
INSTANTIATE_CONNECTOR_SCENARIOS(OneDriveBusinessV1, BusinessV1);

}  // namespace cirrolink::scenarios
