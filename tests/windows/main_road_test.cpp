// The road that every user takes, through Cirrolink.dll as Windows loads it: add an account, list
// a folder, open a document, save it and open it again after a restart, all under names outside
// ASCII. The scenarios of each connector go further; this is the part that none may skip.

#include <gmock/gmock.h>

#include "standin/host/documents/remote_account.h"
#include "standin/services/microsoft/tenant.h"
#include "tests/scenarios/services_connector.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using velmora::kNoError;

constexpr char kFolder[] = "Ταξίδια 2024";
constexpr char kName[] = "Résumé 報告書 ☁.pdf";

struct Road {
  std::string name;
  std::string key;
  std::string site;  // The address that a SharePoint account is added from.
  // A host that checks resources, as the Graph token of a business account needs.
  bool resource_check = false;

  friend void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }
};

class RoadConnector : public scenarios::ServicesConnector {
 public:
  RoadConnector(const std::filesystem::path& folder, const Road& road)
      : ServicesConnector(folder, road.key), road_(road) {}

  void Start(standin::Host& host) override {
    host.settings().resource_check_for_onedrive_business = road_.resource_check;
    // SharePoint's prompts: check out as it opens, confirm the properties, check in at close.
    host.alerts().on_alert = [](const standin::Alert&) { return 1u; };
    host.dialogs().on_dialog = [](standin::Dialog& dialog) { dialog.Press(velmora::kItemOk); };
    ServicesConnector::Start(host);
  }

 protected:
  standin::Cabinet SignInParameters() const override {
    if (road_.site.empty()) return {};
    return {{"sharepointSite", standin::Text{road_.site}}};
  }

 private:
  Road road_;
};

class MainRoadTest : public HostTest, public testing::WithParamInterface<Road> {
 protected:
  standin::RemoteAccount Account(const std::string& id) {
    return standin::RemoteAccount(host(), GetParam().key, id);
  }

  RoadConnector connector_{scratch() / "services", GetParam()};
};

TEST_P(MainRoadTest, AddListOpenSaveAndReopen) {
  const std::string folder = std::string("/") + kFolder;
  const std::string document_path = folder + "/" + kName;
  connector_.tree().Put(std::string(kFolder) + "/" + kName, "%PDF-1.7 as it was");

  connector_.Start(host());
  const std::string id = connector_.AddAccount(host(), 0);
  EXPECT_THAT(*Account(id).Resolve(folder)->ListNames(), ElementsAre(kName));
  {
    standin::Document document = *Account(id).Open(document_path);
    EXPECT_EQ(*document.ReadAll(), "%PDF-1.7 as it was");
    ASSERT_EQ(document.Replace("%PDF-1.7 saved on Windows"), kNoError);
    ASSERT_EQ(document.Save(), kNoError);
    EXPECT_EQ(document.Close(), kNoError);
  }
  EXPECT_EQ(connector_.tree().Read(std::string(kFolder) + "/" + kName),
            "%PDF-1.7 saved on Windows");

  ReplaceHost();
  connector_.Start(host());
  EXPECT_EQ(*Account(id).Read(document_path), "%PDF-1.7 saved on Windows");
}

INSTANTIATE_TEST_SUITE_P(
    , MainRoadTest,
    testing::Values(Road{"Box", "box", ""}, Road{"GoogleDrive", "googleDrive", ""},
                    Road{"OneDrive", "onedrive", ""},
                    Road{"OneDriveBusiness", "onedrivebusiness", "", true},
                    Road{"SharePoint", "sharepoint",
                         std::string(standin::microsoft::kTeamSiteUrl) + "/Shared%20Documents"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace cirrolink
