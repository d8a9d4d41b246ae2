#include "sharepoint_ui/dialogs/properties_dialog.h"

#include "platform/platform.h"
#include "tests/sharepoint_ui/dialog_test.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using velmora::kItemCancel;
using velmora::kItemOk;
using velmora::MakeItemId;

constexpr velmora::ItemId kList = MakeItemId("spmd");

class PropertiesDialogTest : public DialogTest {
 protected:
  // Shows `properties`, lets `script` act in the list, and answers what came back.
  bool Show(std::function<void(standin::Dialog&)> script, bool editable = true,
            bool missing_note = false, bool save_as_note = false) {
    Then(std::move(script));
    bool shown = false;
    Run([&] {
      shown = ShowDocumentProperties(properties, editable, changed, missing_note, save_as_note);
    });
    return shown;
  }

  SPPropertyMap properties;
  bool changed = false;
};

TEST_F(PropertiesDialogTest, EachColumnIsARowWithItsValueAsAReaderExpectsIt) {
  auto required = Column("text", "Q3 report");
  required.displayName = "Title";
  required.required = true;
  auto defaulted = Column("text");
  defaulted.defaultValue = "Draft";
  auto day = Column("datetime", "2024-03-01 10:30:00");
  day.dateTimeFormat = "dateOnly";
  auto colours = Column("choice", ";#Red;#Blue;#");
  colours.choiceDisplayAs = "checkBoxes";
  auto hidden = Column("number", "7");
  hidden.hidden = true;
  properties = {{"a", required},
                {"b", defaulted},
                {"c", day},
                {"d", colours},
                {"e", Column("boolean", "1")},
                {"f", Column("boolean", "yes")},
                {"g", hidden}};

  EXPECT_FALSE(Show([](standin::Dialog& dialog) {
    EXPECT_EQ(dialog.title(), "Document Properties");
    EXPECT_FALSE(dialog.Shows("mprp"));
    EXPECT_FALSE(dialog.Shows("msva"));
    EXPECT_TRUE(dialog.Shows("tipt"));
    EXPECT_EQ(dialog.Item(kList).columns[0].title, "Column");
    EXPECT_EQ(dialog.Item(kList).columns[1].title, "Value");
    EXPECT_THAT(dialog.Rows(kList),
                ElementsAre(ElementsAre("Title (Required)", "Q3 report"),
                            ElementsAre("Field", "Draft"), ElementsAre("Field", "2024-03-01"),
                            ElementsAre("Field", " Red Blue"), ElementsAre("Field", "True"),
                            ElementsAre("Field", "False"), ElementsAre("Field", "7")));
    dialog.Press(kItemCancel);
  }));
}

TEST_F(PropertiesDialogTest, TheNotesShowWhenAskedFor) {
  EXPECT_TRUE(Show(
      [](standin::Dialog& dialog) {
        EXPECT_TRUE(dialog.Shows("mprp"));
        EXPECT_TRUE(dialog.Shows("msva"));
        dialog.Press(kItemOk);
      },
      true, true, true));
  EXPECT_FALSE(changed);
}

TEST_F(PropertiesDialogTest, AnAmountIsWrittenAsItsLocaleWritesIt) {
  auto loss = Column("currency", "-5");
  loss.currencyLocale = "en-US";
  auto nothing = Column("currency");
  nothing.currencyLocale = "en-US";
  auto nowhere = Column("currency", "12.5");
  auto garbled = Column("currency", "twelve");
  garbled.currencyLocale = "de-DE";
  properties = {{"a", loss}, {"b", nothing}, {"c", nowhere}, {"d", garbled}};

  Show([](standin::Dialog& dialog) {
    const auto rows = dialog.Rows(kList);
    EXPECT_EQ(rows[0][1], "-$5.00");
    EXPECT_EQ(rows[1][1], "$0.00");
    EXPECT_EQ(rows[2][1], "12.5");    // No locale: as it stands.
    EXPECT_EQ(rows[3][1], "twelve");  // No number: as it stands.
    dialog.Press(kItemOk);
  });
}

TEST_F(PropertiesDialogTest, AnEditedValueComesBackWhenTheListIsConfirmed) {
  properties = {{"Title", Column("text", "Old")}, {"Locked", Column("text", "Fixed")}};
  properties["Locked"].readOnly = true;

  EXPECT_TRUE(Show([&](standin::Dialog& dialog) {
    dialog.DoubleClickRow(kList, 0);  // "Locked" is read-only: no editor.
    Then([](standin::Dialog& editor) {
      EXPECT_EQ(editor.name(), "SPEditMetadataDlg");
      editor.Type("edt1", "New");
      editor.Press(kItemOk);
    });
    dialog.DoubleClickRow(kList, 1);
    EXPECT_EQ(dialog.Rows(kList)[1][1], "New");
    dialog.Press(kItemOk);
  }));
  EXPECT_TRUE(changed);
  EXPECT_EQ(properties["Title"].value, "New");
  EXPECT_EQ(host().dialogs().runs.size(), 2u);
}

TEST_F(PropertiesDialogTest, TheSameValueAgainIsNoChange) {
  properties = {{"Title", Column("text", "Same")}};
  EXPECT_TRUE(Show([&](standin::Dialog& dialog) {
    Then([](standin::Dialog& editor) { editor.Press(kItemOk); });
    dialog.DoubleClickRow(kList, 0);
    dialog.Press(kItemOk);
  }));
  EXPECT_FALSE(changed);
}

TEST_F(PropertiesDialogTest, CancelLeavesTheCallersMapAlone) {
  properties = {{"Title", Column("text", "Old")}};
  changed = true;
  EXPECT_FALSE(Show([&](standin::Dialog& dialog) {
    Then([](standin::Dialog& editor) {
      editor.Type("edt1", "New");
      editor.Press(kItemOk);
    });
    dialog.DoubleClickRow(kList, 0);
    dialog.Press(kItemCancel);
  }));
  EXPECT_EQ(properties["Title"].value, "Old");
  EXPECT_TRUE(changed);
}

TEST_F(PropertiesDialogTest, ANotEditableListOpensNoEditor) {
  properties = {{"Title", Column("text", "Old")}};
  EXPECT_TRUE(Show(
      [](standin::Dialog& dialog) {
        dialog.DoubleClickRow(kList, 0);
        dialog.Press(kItemOk);
      },
      false));
  EXPECT_FALSE(changed);
  EXPECT_EQ(host().dialogs().runs.size(), 1u);
}

TEST_F(PropertiesDialogTest, TheListIsSizedForTheInterfaceScale) {
  host().dialogs().ui_scale = 1.25;
  Show([](standin::Dialog& dialog) {
    EXPECT_EQ(dialog.Item(kList).columns[0].width, 187);
    EXPECT_EQ(dialog.Item(kList).columns[1].width, 375);
  });
}

TEST(DisplayValueTest, TodayIsTheLocalTimeNow) {
  platform::SetClock(1'700'000'000);
  auto today = Column("datetime");
  today.defaultValue = "[today]";
  const std::tm now = platform::ToLocalTime(1'700'000'000).value();
  char expected[32];
  std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &now);
  EXPECT_EQ(FormatPropertyDisplayValue(today, "[today]"), expected);
  platform::SetClock(std::nullopt);
}

TEST(DisplayValueTest, LocaleNames) {
  EXPECT_EQ(LocaleNameToLcid("en-US"), 1033u);
  EXPECT_EQ(LocaleNameToLcid("zh-TW"), 1028u);
  EXPECT_EQ(LocaleNameToLcid("en-us"), 0u);
}

}  // namespace
}  // namespace cirrolink
