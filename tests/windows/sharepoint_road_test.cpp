// The main road of a SharePoint document through Cirrolink.dll as Windows loads it: listed, checked
// out as it opens, an amount among its properties written as Windows writes it, saved, checked in
// with a comment, and opened again after a restart.

#include "standin/host/documents/remote_account.h"
#include "standin/host/documents/views.h"
#include "tests/connectors/sharepoint/graph_sandbox.h"
#include "tests/support/host_test.h"

namespace cirrolink {
namespace {

using standin::microsoft::kWorkUser;
using testing::ElementsAre;
using velmora::kItemOk;
using velmora::kNoError;

constexpr velmora::ItemId kPropertyList = velmora::MakeItemId("spmd");
constexpr std::uint32_t kCheckOutAndOpen = 1;
constexpr std::uint32_t kOpenOnly = 2;
constexpr char kFolder[] = "Accords 2024";
constexpr char kName[] = "Contrat signé ☁.pdf";

class SharePointRoadTest : public HostTest {
 protected:
  void Start() {
    host().web().UseSandbox(services_.Transport());
    StartBuiltModule();
  }

  // Answers the account's id.
  std::string AddAccount() {
    const auto id = host().accounts().Add(
        "sharepoint",
        standin::Cabinet{{"sharepointSite", standin::Text{contracts_.info().web_url}}});
    if (!id) throw std::runtime_error("no SharePoint account");
    return *id;
  }

  standin::RemoteAccount Account(const std::string& id) {
    return standin::RemoteAccount(host(), "sharepoint", id);
  }

  // The row of the property with that display name.
  static std::size_t RowOf(const standin::Dialog& list, const std::string& name) {
    const auto rows = list.Rows(kPropertyList);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].at(0) == name || rows[i].at(0) == name + " (Required)") return i;
    }
    throw std::logic_error("no property " + name);
  }

  // What the list shows as its value.
  static std::string Shown(const standin::Dialog& list, const std::string& name) {
    return list.Rows(kPropertyList).at(RowOf(list, name)).at(1);
  }

  GraphSandbox services_{scratch() / "services"};
  standin::microsoft::Drive& contracts_ = services_.microsoft().Library("Contracts");
};

TEST_F(SharePointRoadTest, ListCheckOutWriteAnAmountSaveCheckInAndReopen) {
  const std::string path = std::string(kFolder) + "/" + kName;
  const std::string location = "/" + path;
  contracts_.tree().Put(path, "first");
  contracts_.FieldsOf(path) = {
      {"Counterparty", R"("Acme")"}, {"Status", R"("Draft")"}, {"Amount", "-5"}};

  Start();
  const std::string id = AddAccount();
  EXPECT_THAT(*Account(id).Resolve(std::string("/") + kFolder)->ListNames(), ElementsAre(kName));

  host().alerts().answers.push_back(kCheckOutAndOpen);
  standin::View& view = standin::ShowDocument(host(), *Account(id).Open(location));
  EXPECT_EQ(contracts_.CheckedOutBy(path), kWorkUser.id);

  standin::Dialogs& dialogs = host().dialogs();
  dialogs.scripts.push_back([&](standin::Dialog& list) {
    // Whichever way the system writes a loss, it reaches the user with a minus sign.
    EXPECT_EQ(Shown(list, "Amount"), "-$5.00");
    dialogs.scripts.push_front([](standin::Dialog& editor) {
      editor.Type("numb", "12.5");
      editor.Press(kItemOk);
    });
    list.DoubleClickRow(kPropertyList, RowOf(list, "Amount"));
    EXPECT_EQ(Shown(list, "Amount"), "$12.50");
    list.Press(kItemOk);
  });
  host().workspace().Pick("Cirrolink:SPPrepDocProps");
  EXPECT_EQ(contracts_.FieldsOf(path).at("Amount"), "12.5");

  ASSERT_EQ(view.document->Replace("second"), kNoError);
  ASSERT_EQ(view.document->Save(), kNoError);

  dialogs.scripts.push_back([](standin::Dialog& dialog) {
    dialog.Type("edtc", "Signé des deux côtés");
    dialog.Press(kItemOk);
  });
  host().workspace().Pick("Cirrolink:SPCheckIn");
  EXPECT_THAT(contracts_.Comments(path), ElementsAre("Signé des deux côtés"));
  EXPECT_EQ(contracts_.CheckedOutBy(path), "");
  EXPECT_EQ(contracts_.tree().Read(path), "second");
  EXPECT_EQ(standin::CloseActiveDocument(host()), kNoError);

  ReplaceHost();
  Start();
  host().alerts().answers.push_back(kOpenOnly);
  EXPECT_EQ(*Account(id).Read(location), "second");
}

}  // namespace
}  // namespace cirrolink
