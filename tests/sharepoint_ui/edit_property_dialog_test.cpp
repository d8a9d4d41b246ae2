#include "sharepoint_ui/dialogs/edit_property_dialog.h"

#include <cmath>
#include <limits>

#include "tests/sharepoint_ui/dialog_test.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using velmora::kItemCancel;
using velmora::kItemOk;

class EditPropertyDialogTest : public DialogTest {
 protected:
  // Edits the one property with `script`; nothing when the user did not confirm.
  std::optional<std::string> Edit(const SharePointColumnRecord& record,
                                  std::function<void(standin::Dialog&)> script) {
    properties = {{"Key", record}};
    Then(std::move(script));
    std::string value = "untouched";
    bool confirmed = false;
    Run([&] { confirmed = RunEditPropertyDialog(properties, "Key", value); });
    if (!confirmed) {
      EXPECT_EQ(value, "untouched");
      return std::nullopt;
    }
    return value;
  }

  SPPropertyMap properties;
};

// The editors that show, of those that a type may call for.
std::vector<std::string> Editors(const standin::Dialog& dialog) {
  std::vector<std::string> shown;
  for (const char* id :
       {"keyn", "edt1", "edt2", "pnl1", "numb", "pop1", "edt3", "mcmc", "addc", "edt4", "chk1"}) {
    if (dialog.Shows(standin::ParseItemId(id))) shown.push_back(id);
  }
  return shown;
}

TEST_F(EditPropertyDialogTest, TextIsLimitedTo225CharactersOrItsColumnsLength) {
  for (const int max_length : {0, -3, 80}) {
    auto record = Column("text", "Report");
    record.maxLength = max_length;
    const std::string typed(300, 'x');
    EXPECT_EQ(Edit(record,
                   [&](standin::Dialog& dialog) {
                     EXPECT_EQ(dialog.title(), "Edit");
                     EXPECT_THAT(Editors(dialog), ElementsAre("keyn", "edt1"));
                     EXPECT_EQ(dialog.Item("keyn").text, "Field");
                     EXPECT_EQ(dialog.Item("edt1").text, "Report");
                     dialog.Type("edt1", typed);
                     dialog.Press(kItemOk);
                   }),
              std::string(max_length > 0 ? 80 : 225, 'x'));
  }
}

TEST_F(EditPropertyDialogTest, SeveralLinesAreEditedInTheirOwnItem) {
  auto record = Column("text", "one");
  record.allowMultipleLines = true;
  EXPECT_EQ(Edit(record,
                 [](standin::Dialog& dialog) {
                   EXPECT_THAT(Editors(dialog), ElementsAre("keyn", "edt2"));
                   dialog.Type("edt2", "one\ntwo");
                   dialog.Press(kItemOk);
                 }),
            "one\ntwo");
}

TEST_F(EditPropertyDialogTest, CancelGivesNothingBackWhateverWasTyped) {
  EXPECT_EQ(Edit(Column("text", "Old"),
                 [](standin::Dialog& dialog) {
                   dialog.Type("edt1", "New");
                   dialog.Press(kItemCancel);
                 }),
            std::nullopt);
}

TEST_F(EditPropertyDialogTest, WholeNumbersKeepTheirColumnsLimits) {
  auto record = Column("number", "42.9");
  record.decimalPlaces = "zero";
  record.maximum = 100;
  EXPECT_EQ(Edit(record,
                 [](standin::Dialog& dialog) {
                   const standin::DialogItem& number = dialog.Item("numb");
                   EXPECT_EQ(number.text, "42");
                   EXPECT_EQ(number.minimum, std::numeric_limits<std::int32_t>::min());
                   EXPECT_EQ(number.maximum, 100);
                   dialog.Type("numb", "250");
                   dialog.Press(kItemOk);
                 }),
            "100");
}

TEST_F(EditPropertyDialogTest, DecimalPlacesByName) {
  for (const auto& [name, places] : std::vector<std::pair<std::string, int>>{
           {"one", 1}, {"four", 4}, {"five", 5}, {"none", 5}, {"", 5}}) {
    auto record = Column("number", "2");
    record.decimalPlaces = name;
    Edit(record, [&](standin::Dialog& dialog) {
      EXPECT_EQ(dialog.Item("numb").precision, places) << name;
    });
  }
}

TEST_F(EditPropertyDialogTest, AnAmountIsBoundedOnlyBySinglePrecision) {
  auto record = Column("currency", "5");
  record.minimum = 10;
  Edit(record, [](standin::Dialog& dialog) {
    EXPECT_FLOAT_EQ(dialog.Item("numb").minimum, -std::numeric_limits<float>::max());
  });
}

TEST_F(EditPropertyDialogTest, ANumberLeftAloneKeepsEveryDigit) {
  EXPECT_EQ(Edit(Column("currency", "1234567.89"),
                 [](standin::Dialog& dialog) { dialog.Press(kItemOk); }),
            "1234567.89");
  EXPECT_EQ(Edit(Column("number", "1234567.89"),
                 [](standin::Dialog& dialog) {
                   dialog.Type("numb", "12.5");
                   dialog.Press(kItemOk);
                 }),
            "12.50000");
  EXPECT_EQ(Edit(Column("number"),
                 [](standin::Dialog& dialog) {
                   EXPECT_EQ(dialog.Item("numb").text, "");
                   dialog.Press(kItemOk);
                 }),
            "");
}

TEST_F(EditPropertyDialogTest, ANumberThatIsNoneStillOpens) {
  for (const char* value : {"twelve", "nan", "1e999", "-1e300"}) {
    auto record = Column("number", value);
    record.decimalPlaces = "zero";
    EXPECT_EQ(Edit(record, [](standin::Dialog& dialog) { dialog.Press(kItemOk); }), value);
  }
}

TEST_F(EditPropertyDialogTest, YesOrNo) {
  auto by_default = Column("boolean");
  by_default.defaultValue = "True";
  by_default.displayName = "Approved";
  EXPECT_EQ(Edit(by_default,
                 [](standin::Dialog& dialog) {
                   EXPECT_THAT(Editors(dialog), ElementsAre("chk1"));
                   EXPECT_EQ(dialog.Item("chk1").text, "Approved");
                   EXPECT_TRUE(dialog.Item("chk1").checked);
                   dialog.Press(kItemOk);
                 }),
            "True");
  EXPECT_EQ(Edit(Column("boolean", "Yes"),
                 [](standin::Dialog& dialog) {
                   EXPECT_FALSE(dialog.Item("chk1").checked);
                   dialog.Check("chk1", true);
                   dialog.Check("chk1", false);
                   dialog.Press(kItemOk);
                 }),
            "False");
}

SharePointColumnRecord Choices(std::string value, bool several, bool own_values) {
  auto record = Column("choice", std::move(value));
  record.choices = {"Red", "Green", "Blue"};
  if (several) record.choiceDisplayAs = "checkBoxes";
  record.allowTextEntry = own_values;
  return record;
}

std::vector<std::int32_t> CheckStates(const standin::Dialog& dialog) {
  std::vector<std::int32_t> states;
  for (const standin::ListRow& row : dialog.Item("mcmc").rows) states.push_back(row.check_state);
  return states;
}

TEST_F(EditPropertyDialogTest, SeveralChoicesAreCheckedWithTheUsersOwnBeside) {
  for (const char* value : {"Red;#Teal", ";#Red;#Teal;#", ";#Teal;#;#Red;#"}) {
    EXPECT_EQ(Edit(Choices(value, true, true),
                   [](standin::Dialog& dialog) {
                     EXPECT_THAT(Editors(dialog), ElementsAre("keyn", "mcmc", "addc", "edt4"));
                     EXPECT_EQ(dialog.Item("addc").text, "Add Custom Choice");
                     EXPECT_EQ(dialog.Item("mcmc").columns[0].title, "Choices");
                     EXPECT_THAT(dialog.Rows(velmora::MakeItemId("mcmc")),
                                 ElementsAre(ElementsAre("Red"), ElementsAre("Green"),
                                             ElementsAre("Blue")));
                     EXPECT_THAT(CheckStates(dialog), ElementsAre(velmora::kRowChecked, 0, 0));
                     EXPECT_EQ(dialog.Item("edt4").text, "Teal");
                     dialog.Press(kItemOk);
                   }),
              ";#Red;#;#Teal;#")
        << value;
  }
}

TEST_F(EditPropertyDialogTest, SeveralChoicesAreWrittenWithSeparatorsAround) {
  struct Case {
    std::vector<std::size_t> checked;
    std::string own, expected;
  };
  for (const Case& c : std::vector<Case>{{{0, 2}, "", ";#Red;#Blue;#"},
                                         {{0, 2}, "Teal", ";#Red;#Blue;#;#Teal;#"},
                                         {{}, "Teal", "Teal;#"},
                                         {{}, "", ""}}) {
    EXPECT_EQ(Edit(Choices("", true, true),
                   [&](standin::Dialog& dialog) {
                     for (const std::size_t row : c.checked) {
                       dialog.CheckRow(velmora::MakeItemId("mcmc"), row, true);
                     }
                     dialog.Type("edt4", c.own);
                     dialog.Press(kItemOk);
                   }),
              c.expected);
  }
}

TEST_F(EditPropertyDialogTest, SeveralChoicesIgnoreTheDefault) {
  auto record = Choices("", true, false);
  record.defaultValue = "Green";
  Edit(record, [](standin::Dialog& dialog) {
    EXPECT_THAT(Editors(dialog), ElementsAre("keyn", "mcmc"));
    EXPECT_THAT(CheckStates(dialog), ElementsAre(0, 0, 0));
  });
}

TEST_F(EditPropertyDialogTest, OneChoiceFromAPopupShowsTheDefault) {
  auto record = Choices("", false, false);
  record.choices = {"Café", "Grün"};
  record.defaultValue = "Grün";
  EXPECT_EQ(Edit(record,
                 [](standin::Dialog& dialog) {
                   EXPECT_THAT(Editors(dialog), ElementsAre("keyn", "pop1"));
                   EXPECT_THAT(dialog.Item("pop1").entries, ElementsAre("Café", "Grün"));
                   EXPECT_EQ(dialog.Item("pop1").text, "Grün");
                   dialog.Choose("pop1", "Café");
                   dialog.Press(kItemOk);
                 }),
            "Café");
}

TEST_F(EditPropertyDialogTest, OneChoiceOrTheUsersOwn) {
  EXPECT_EQ(Edit(Choices("Green", false, true),
                 [](standin::Dialog& dialog) {
                   EXPECT_THAT(Editors(dialog), ElementsAre("keyn", "edt3"));
                   EXPECT_EQ(dialog.Item("edt3").text, "Green");
                   dialog.Type("edt3", "Teal");
                   dialog.Press(kItemOk);
                 }),
            "Teal");
}

TEST_F(EditPropertyDialogTest, AnUnknownKeyOpensAnEmptyEditor) {
  properties = {{"Key", Column("text", "x")}};
  Then([](standin::Dialog& dialog) { dialog.Press(kItemOk); });
  std::string value = "before";
  Run([&] { EXPECT_TRUE(RunEditPropertyDialog(properties, "Other", value)); });
  EXPECT_EQ(value, "");
}

}  // namespace
}  // namespace cirrolink
