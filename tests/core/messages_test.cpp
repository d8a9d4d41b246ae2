/*
 * Checks how localized texts are looked up on a simulated host, and then the alerts that show such
 * texts. The MessagesTest cases arrange the host first (a withheld suite, a preference, a
 * language) and then call Start(), since that is when the module takes in what they arranged. The
 * AlertsTest cases queue the button that the host is to report in host().alerts().answers, call an
 * alert function, and read back what was displayed from host().alerts().shown.
 */
#include "core/messages/messages.h"

#include "core/messages/alerts.h"
#include "core/messages/message_keys.h"
#include "platform/platform.h"
#include "standin/host/os.h"
#include "tests/support/built_module.h"
#include "tests/support/host_test.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using velmora::AlertButtons;
using velmora::AlertIcon;

using MessagesTest = HostTest;

// Besides, the dialogs' layouts name texts of their own, which all start with "/Dialogs/".
TEST_F(MessagesTest, TheDictionaryHoldsJustTheKeysOfTheTable) {
  Start();
  const auto resource = platform::FindModuleResource(
      platform::OwnModule(), velmora::kResourceTypeDictionary, velmora::kDictionaryResourceName);
  std::vector<std::string> keys;
  // The dictionary is read from the built module's own resource, so a key that is in the resource
  // but not in the table fails here, and so does the reverse. Order does not matter.
  for (const auto& entry : standin::ParseDictionary(resource.value())) {
    if (!entry.first.starts_with("/Dialogs/")) keys.push_back(entry.first);
  }
  EXPECT_THAT(keys, testing::UnorderedElementsAreArray(MessageKeyTable));

  EXPECT_EQ(LoadLocalizedString(MessageId::kAddCustomChoice), "Add Custom Choice");
  // An id without a text gives an empty string, not an error.
  EXPECT_EQ(LoadLocalizedString(MessageId{100}), "");
}

TEST_F(MessagesTest, AValueIsNeverTakenForAPlaceholder) {
  Start();
  // Each value contains the other's placeholder. Replacing one placeholder after the other over
  // the whole text would turn the inserted "%cServerName%.pdf" into "%cFileName%.pdf"; both values
  // have to arrive unchanged.
  EXPECT_THAT(LoadLocalizedString(MessageId::kCheckOutPrompt, {{"%cFileName%", "%cServerName%.pdf"},
                                                               {"%cServerName%", "%cFileName%"}}),
              HasSubstr("\r\nName:   %cServerName%.pdf\r\nFrom:    %cFileName%\r\n"));
}

TEST_F(MessagesTest, LoadWithoutADialogManager) {
  // Withheld before Start(), so the whole load runs without this suite and the text must still be
  // found.
  host().core().Withhold("UITCORE");
  Start();
  EXPECT_EQ(LoadLocalizedString(MessageId::kAccountLabelMyDrive), "My Drive");
}

TEST_F(MessagesTest, TheFilterIsReadOncePerLoadAndMayFail) {
  const auto set_filter = [&](int filter) {
    host().settings().preferences.Put("KXPrivate/uiStringFilter", filter);
  };
  for (const int filter : {3, 4, 7, 6}) {
    set_filter(filter);
    Start();
    const std::string expected = filter == 4 || filter == 6 ? "[OK]" : "OK";
    EXPECT_EQ(LoadLocalizedString(MessageId::kOkButton), expected) << filter;
    // A change after the load has no effect: the text still follows the filter that was set when
    // Start() ran. The next round's Start() then picks up its own value.
    set_filter(5);
    EXPECT_EQ(LoadLocalizedString(MessageId::kOkButton), expected) << filter;
  }
  // The last round loaded with filter 6, which puts brackets around texts. When applying it fails,
  // the plain text comes back instead of an empty one.
  host().faults().Fail("ApplyStringFilter");
  EXPECT_EQ(LoadLocalizedString(MessageId::kOkButton), "OK");
}

TEST_F(MessagesTest, ATranslationIsUsedOnlyWhereTheHostHasOne) {
  // A real module, since the connectors read their names from it while they are registered.
  const standin::os::Module module = standin::os::OpenModule(BuiltModuleFile());
  // A borrowed handle: `module` has to stay in scope for as long as the host may hand it out.
  void* const translation = module.get();
  host().resources().localized_module = translation;
  Start();
  // The host offers a localized module, yet under the initial language it is not even asked for
  // the suite, and the module's own resources are used.
  EXPECT_FALSE(host().core().WasAskedFor("WinPrivate"));
  EXPECT_EQ(GetLocalizedResourceModule(), platform::OwnModule());

  host().settings().language = "DEU";
  Start();
  {
    // The context makes the translation the host's current resource module for this scope only;
    // leaving the block restores null, which is checked below.
    const StZOLResourceContext context;
    EXPECT_EQ(host().resources().context(), translation);
  }
  EXPECT_EQ(host().resources().context(), nullptr);

  // The language is still "DEU", so only the missing suite can cause the fallback to the module's
  // own resources.
  host().core().Withhold("WinPrivate");
  Start();
  EXPECT_EQ(GetLocalizedResourceModule(), platform::OwnModule());
}

using AlertsTest = StartedHostTest;

TEST_F(AlertsTest, TheAnswerGoesByTheButtonSet) {
  using enum AlertAnswer;
  // The position in each list is the button number that the host reports. Zero and the number past
  // the last button are no answer, and the same number means different things by set: 2 is kCancel
  // for kOkCancel but kNo for kYesNo. A set that is not known gives kNone even for button 1.
  const std::pair<AlertButtons, std::vector<AlertAnswer>> cases[] = {
      {AlertButtons::kOk, {kNone, kOk, kNone}},
      {AlertButtons::kOkCancel, {kNone, kOk, kCancel, kNone}},
      {AlertButtons::kYesNo, {kNone, kYes, kNo, kNone}},
      {AlertButtons::kYesNoCancel, {kNone, kYes, kNo, kCancel, kNone}},
      {AlertButtons{5}, {kNone, kNone}},
  };
  for (const auto& [buttons, answers] : cases) {
    for (std::uint32_t pressed = 0; pressed < answers.size(); ++pressed) {
      host().alerts().answers = {pressed};
      EXPECT_EQ(ShowButtonAlert(AlertIcon::kQuestion, buttons, "Well?"), answers[pressed])
          << "set " << static_cast<int>(buttons) << ", button " << pressed;
    }
  }
}

TEST_F(AlertsTest, ShowTheirArgumentAndTheirOwnButtons) {
  ShowMessageAlert(AlertIcon::kStop, AlertButtons::kOk, MessageId::kAccountNameExists, "Work");
  // Without an argument the "%s" of the message stays in the text as it is.
  ShowMessageAlert(AlertIcon::kStop, AlertButtons::kOk, MessageId::kAccountNameExists);
  // Two labels for a set of three buttons: they replace the first two, and the third keeps its
  // usual "Cancel".
  ShowButtonAlert(AlertIcon::kNote, AlertButtons::kYesNoCancel, "Well?", {"Take", "Leave"});

  ASSERT_THAT(host().alerts().Messages(),
              ElementsAre(HasSubstr("name \"Work\" already"), HasSubstr("\"%s\""), "Well?"));
  EXPECT_EQ(host().alerts().shown[2].icon, AlertIcon::kNote);
  EXPECT_THAT(host().alerts().shown[2].buttons, ElementsAre("Take", "Leave", "Cancel"));
}

TEST_F(AlertsTest, EachFixedAlertHasItsMessage) {
  // An empty text shows no alert, so these seven calls leave six messages and shown[0] is the one
  // about the Internet.
  ShowTextAlert("");
  ShowNoInternetAlert();
  ShowAddAccountErrorAlert();
  ShowRemoveAccountErrorAlert();
  ShowSsoAddAccountErrorAlert();
  ShowOutdatedVersionAlert();
  ShowAccessDeniedAlert();

  ASSERT_THAT(host().alerts().Messages(),
              ElementsAre(StartsWith("No Internet"), HasSubstr("adding your account. Please"),
                          HasSubstr("removing"), HasSubstr("a different account"),
                          HasSubstr("version of Velmora which"), StartsWith("Access denied")));
  EXPECT_EQ(host().alerts().shown[0].icon, AlertIcon::kCaution);
  EXPECT_THAT(host().alerts().shown[0].buttons, ElementsAre("OK"));
}

TEST_F(AlertsTest, AHostErrorIsNoAnswer) {
  // Button 1 would mean kYes if an alert came up, so kNone below can only come from the failed
  // call.
  host().alerts().answers = {1};
  for (const char* call : {"NewText", "GetLocalizedString", "NewTextFromString", "ShowAlert"}) {
    host().faults().Fail(call, {.raise = true});
    EXPECT_EQ(
        ShowMessageAlert(AlertIcon::kQuestion, AlertButtons::kYesNo, MessageId::kCheckInPrompt),
        AlertAnswer::kNone)
        << call;
    ShowOutdatedVersionAlert();
    // The resource context must be put back on the error path too, or later lookups by the host
    // would go to the wrong module.
    EXPECT_EQ(host().resources().context(), nullptr) << call;
    // Cleared so that each round fails in just one host call.
    host().faults().Clear();
  }
  EXPECT_THAT(host().alerts().shown, IsEmpty());
}

}  // namespace
}  // namespace cirrolink
