// SharePoint documents through the loaded module, as a user works with them: the host opens,
// saves and closes them, picks the submenu's items, and answers the alerts and dialogs.

#include "platform/platform.h"
#include "standin/host/documents/remote_account.h"
#include "standin/host/documents/views.h"
#include "tests/connectors/sharepoint/graph_sandbox.h"
#include "tests/support/host_test.h"

namespace cirrolink {
namespace {

using standin::kAlertDismissed;
using standin::microsoft::kColleague;
using standin::microsoft::kWorkUser;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using velmora::kItemOk;
using velmora::MakeItemId;

// The answers by the place of the button.
constexpr std::uint32_t kFirst = 1;   // "Check Out && Open", "Yes", "OK"
constexpr std::uint32_t kSecond = 2;  // "Open", "No", "Cancel"
constexpr std::uint32_t kOk = 1;

constexpr velmora::ItemId kPropertyList = MakeItemId("spmd");

class DocumentFlowTest : public HostTest {
 protected:
  enum class Module { kBuilt, kLinked };

  // The linked plug-in is for a test that sets the clock, which the built module does not share.
  explicit DocumentFlowTest(Module module = Module::kBuilt) : module_(module) {
    StartTheModule();
    const auto id = host().accounts().Add(
        "sharepoint",
        standin::Cabinet{{"sharepointSite", standin::Text{contracts_.info().web_url}}});
    if (!id) throw std::runtime_error("no SharePoint account");
    account_.emplace(host(), "sharepoint", *id);
    contracts_.tree().Put("Lease.pdf", "first");
    // The two required columns have values, so that a save asks for nothing.
    contracts_.FieldsOf("Lease.pdf") = {{"Counterparty", R"("Acme")"}, {"Status", R"("Draft")"}};
  }

  // A new host on the same profile, with the module started again and the same account.
  void Restart() {
    const std::string id = account_->id();
    account_.reset();
    ReplaceHost();
    StartTheModule();
    account_.emplace(host(), "sharepoint", id);
  }

  standin::Alerts& alerts() { return host().alerts(); }
  void Answer(std::initializer_list<std::uint32_t> answers) {
    alerts().answers.insert(alerts().answers.end(), answers);
  }
  // Opens the document, checking it out, and closes it unsaved, taking the discard that the close
  // offers.
  void ExpectTheCloseToDiscardTheCheckOut() {
    Answer({kFirst});
    Show();
    Answer({kFirst});
    EXPECT_EQ(standin::CloseActiveDocument(host()), velmora::kNoError);
    EXPECT_THAT(alerts().shown.back().message, testing::StartsWith("The document is checked out"));
  }

  void Then(std::function<void(standin::Dialog&)> script) {
    host().dialogs().scripts.push_back(std::move(script));
  }
  bool Logged(const std::string& event, const std::string& value) {
    return std::ranges::count(host().journal().analytics,
                              standin::AnalyticsEvent{"sharepoint", event, value}) > 0;
  }

  // Opens the document and shows it, as the host does.
  standin::View& Show(const std::string& location = "/Lease.pdf") {
    return standin::ShowDocument(host(), *account_->Open(location));
  }

  GraphSandbox services_{scratch() / "services"};
  standin::microsoft::Drive& contracts_ = services_.microsoft().Library("Contracts");
  std::optional<standin::RemoteAccount> account_;

 private:
  void StartTheModule() {
    host().web().UseSandbox(services_.Transport());
    if (module_ == Module::kLinked) {
      Start();
    } else {
      StartBuiltModule();
    }
  }

  Module module_;
};

class DocumentFlowOnTheTestsClock : public DocumentFlowTest {
 protected:
  DocumentFlowOnTheTestsClock() : DocumentFlowTest(Module::kLinked) {}
};

TEST_F(DocumentFlowTest, OpeningOffersACheckOut) {
  Answer({kFirst});
  Show();
  ASSERT_EQ(alerts().shown.size(), 1u);
  EXPECT_THAT(alerts().shown[0].message, testing::HasSubstr("Name:   Lease.pdf\r\nFrom:    "
                                                            "example.sharepoint.com\r\n"));
  EXPECT_THAT(alerts().shown[0].buttons, ElementsAre("Check Out && Open", "Open", "Cancel"));
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);
  EXPECT_TRUE(Logged("FileOpen::not_checkedout", "checkeout_dlg_shown"));
  EXPECT_TRUE(Logged("FileOpen::not_checkedout", "checkeout_success"));

  // The submenu follows: the document can be checked in, not out.
  EXPECT_TRUE(host().workspace().IsEnabled("Cirrolink:SPCheckIn"));
  EXPECT_TRUE(host().workspace().IsEnabled("Cirrolink:SPDiscardCheckOut"));
  EXPECT_FALSE(host().workspace().IsEnabled("Cirrolink:SPCheckOut"));
}

TEST_F(DocumentFlowTest, OpeningWithoutACheckOutOrNotAtAll) {
  Answer({kSecond});
  Show();
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
  EXPECT_TRUE(Logged("FileOpen::not_checkedout", "checkeout:userCanceled"));
  EXPECT_TRUE(host().workspace().IsEnabled("Cirrolink:SPCheckOut"));
  EXPECT_FALSE(host().workspace().IsEnabled("Cirrolink:SPCheckIn"));

  Answer({kAlertDismissed});
  EXPECT_EQ(account_->Open("/Lease.pdf").error(), velmora::kFileErrorOpenAbandoned);
}

TEST_F(DocumentFlowTest, AnotherUsersCheckOutOffersALocalCopy) {
  contracts_.tree().Put("Other.pdf", "other");
  Answer({kSecond});
  Show("/Other.pdf");  // Which installs the submenu.

  contracts_.CheckOut("Lease.pdf", kColleague);
  Answer({kSecond});
  EXPECT_EQ(account_->Open("/Lease.pdf").error(), velmora::kFileErrorOpenAbandoned);
  EXPECT_THAT(alerts().shown.back().message, testing::StartsWith("The document https://"));
  EXPECT_TRUE(Logged("FileOpen::checkedout", "localCopyDlgShown"));

  Answer({kFirst});
  standin::View& view = Show();
  EXPECT_EQ(view.flags & velmora::kDocumentFlagLocalCopy, velmora::kDocumentFlagLocalCopy);
  EXPECT_TRUE(Logged("FileOpen::checkedout", "localCopyOpened"));
  EXPECT_FALSE(host().workspace().IsEnabled("Cirrolink:SPCheckOut"));
  EXPECT_FALSE(host().workspace().IsEnabled("Cirrolink:SPPrepDocProps"));
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kColleague.id);

  // Only the first document after the answer is flagged.
  Answer({kSecond});
  EXPECT_EQ(Show("/Other.pdf").flags, 0u);
  EXPECT_TRUE(host().workspace().IsEnabled("Cirrolink:SPCheckOut"));
}

TEST_F(DocumentFlowTest, ACheckOutThatFailsMayStillOpenALocalCopy) {
  for (const std::uint32_t answer : {kSecond, kFirst}) {
    alerts().on_alert = [&](const standin::Alert& alert) -> std::uint32_t {
      if (alert.message.starts_with("You are about to open")) {
        contracts_.CheckOut("Lease.pdf", kColleague);  // Just before the user's own.
        return kFirst;
      }
      // The connector tells why; then the user may open a local copy.
      return alert.message.starts_with(" Cannot check out the document due to") ? answer : kOk;
    };
    const auto opened = account_->Open("/Lease.pdf");
    EXPECT_EQ(opened.error(),
              answer == kFirst ? velmora::kNoError : velmora::kFileErrorOpenAbandoned);
    EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kColleague.id);
    contracts_.CheckIn("Lease.pdf");
    EXPECT_THAT(alerts().Messages(), Contains(testing::StartsWith(" Cannot check out")));
  }
  EXPECT_TRUE(std::ranges::any_of(host().journal().analytics, [](const auto& event) {
    return event.value.starts_with("checkeout_fail:");
  }));
}

// A document that the user may only read refuses its check-out; the open says so, and goes on as
// after any refused check-out.
TEST_F(DocumentFlowTest, AReadOnlyDocumentIsSaidToBeReadOnlyAndMayOpenWithoutACheckOut) {
  for (const std::uint32_t answer : {kSecond, kFirst}) {
    services_.Inject(
        "POST", "/checkout",
        standin::fault::Canned(
            403, R"({"error":{"code":"accessDenied","message":"The item is read-only"}})"));
    alerts().shown.clear();
    alerts().on_alert = [&](const standin::Alert& alert) -> std::uint32_t {
      if (alert.message.starts_with("You are about to open")) return kFirst;
      return alert.button_set == velmora::AlertButtons::kYesNo ? answer : kOk;
    };
    const auto opened = account_->Open("/Lease.pdf");
    EXPECT_EQ(opened.error(),
              answer == kFirst ? velmora::kNoError : velmora::kFileErrorOpenAbandoned);
    ASSERT_FALSE(alerts().shown.empty());
    EXPECT_EQ(alerts().shown.back().message,
              "The document is read-only for you: it cannot be checked out, and changes cannot be "
              "saved to it. Would you like to download and open a local copy of the document?");
    EXPECT_THAT(alerts().Messages(), testing::Not(Contains(testing::HasSubstr("network error"))));
    EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
  }
  EXPECT_TRUE(Logged("FileOpen::not_checkedout", "checkeout_fail:7"));
}

TEST_F(DocumentFlowTest, NothingIsSavedOutsideEveryLibrary) {
  const auto site = host().accounts().Add(
      "sharepoint",
      standin::Cabinet{
          {"sharepointSite", standin::Text{std::string(standin::microsoft::kTeamSiteUrl)}}});
  ASSERT_TRUE(site);
  const standin::RemoteAccount account(host(), "sharepoint", *site);
  EXPECT_EQ(account.Write("/Loose.pdf", "content"), velmora::kErrorInvalidSaveLocation);
  EXPECT_EQ(alerts().shown.back().message,
            "You cannot save to this location. Please choose another folder or document library.");
}

TEST_F(DocumentFlowTest, ADocumentCheckedOutToTheUserOpensAtOnce) {
  contracts_.CheckOut("Lease.pdf", kWorkUser);
  Show();
  EXPECT_THAT(alerts().shown, IsEmpty());
  EXPECT_TRUE(Logged("FileOpen::checkedoutByCurrentUser", "opened"));
}

TEST_F(DocumentFlowTest, CheckOutEditSaveAndCheckInWithAComment) {
  Answer({kSecond});
  standin::View& view = Show();
  host().workspace().Pick("Cirrolink:SPCheckOut");
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);
  EXPECT_TRUE(Logged("spMenu::checkout", "success"));

  ASSERT_EQ(view.document->Replace("second"), velmora::kNoError);
  ASSERT_EQ(view.document->Save(), velmora::kNoError);

  Then([](standin::Dialog& dialog) {
    dialog.Type("edtc", "Signed by both");
    dialog.Press(kItemOk);
  });
  host().workspace().Pick("Cirrolink:SPCheckIn");
  EXPECT_THAT(contracts_.Comments("Lease.pdf"), ElementsAre("Signed by both"));
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "second");
  EXPECT_TRUE(Logged("spMenu::checkin", "success"));
  EXPECT_TRUE(host().workspace().IsEnabled("Cirrolink:SPCheckOut"));
  EXPECT_FALSE(host().workspace().IsEnabled("Cirrolink:SPCheckIn"));

  // Checked in, it offers nothing at its close.
  const std::size_t shown = alerts().shown.size();
  EXPECT_EQ(standin::CloseActiveDocument(host()), velmora::kNoError);
  EXPECT_EQ(alerts().shown.size(), shown);
}

TEST_F(DocumentFlowTest, ACheckInThatIsCancelledChecksNothingIn) {
  Answer({kFirst});
  Show();
  Then([](standin::Dialog& dialog) { dialog.Press(velmora::kItemCancel); });
  host().workspace().Pick("Cirrolink:SPCheckIn");
  EXPECT_TRUE(Logged("spMenu::checkin", "UserCancelled"));
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);
}

TEST_F(DocumentFlowTest, WhatCouldNotBeSavedIsNotCheckedIn) {
  contracts_.FieldsOf("Lease.pdf").clear();  // So that the save asks for them.
  contracts_.CheckOut("Lease.pdf", kWorkUser);
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("second"), velmora::kNoError);
  Then([](standin::Dialog& dialog) {
    dialog.Type("edtc", "Never sent");
    dialog.Press(kItemOk);
  });
  Then([](standin::Dialog& properties) { properties.Press(velmora::kItemCancel); });
  host().workspace().Pick("Cirrolink:SPCheckIn");
  EXPECT_THAT(contracts_.Comments("Lease.pdf"), IsEmpty());
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "first");
  EXPECT_FALSE(Logged("spMenu::checkin", "success"));
}

TEST_F(DocumentFlowTest, DiscardingReopensTheDocumentAsTheServerHasIt) {
  Answer({kFirst});
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("unwanted"), velmora::kNoError);

  Answer({kOk});
  host().workspace().Pick("Cirrolink:SPDiscardCheckOut");
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
  EXPECT_TRUE(Logged("spMenu::discard", "success"));
  // Reopened at once, without a prompt and without the discarded changes.
  EXPECT_EQ(alerts().shown.size(), 2u);
  EXPECT_EQ(*standin::ActiveDocument(host()).ReadAll(), "first");
  EXPECT_TRUE(host().workspace().IsEnabled("Cirrolink:SPCheckOut"));

  // The next open prompts again.
  Answer({kSecond});
  Show();
  EXPECT_EQ(alerts().shown.size(), 3u);
}

TEST_F(DocumentFlowTest, ADiscardThatIsNotConfirmedDoesNothing) {
  Answer({kFirst});
  Show();
  Answer({kSecond});
  host().workspace().Pick("Cirrolink:SPDiscardCheckOut");
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);
  EXPECT_FALSE(Logged("spMenu::discard", "clicked"));
}

TEST_F(DocumentFlowTest, ClosingASavedCheckOutOffersACheckIn) {
  Answer({kFirst});
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("second"), velmora::kNoError);
  ASSERT_EQ(view.document->Save(), velmora::kNoError);

  // Yes, then Cancel in the dialog: still checked out, and the next close offers again.
  Answer({kFirst});
  Then([](standin::Dialog& dialog) { dialog.Press(velmora::kItemCancel); });
  EXPECT_EQ(view.document->Close(), velmora::kNoError);
  EXPECT_EQ(alerts().shown.back().message, "Check in has been cancelled.");
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);

  standin::View& again = Show();
  Answer({kFirst});
  Then([](standin::Dialog& dialog) {
    dialog.Type("edtc", "Final");
    dialog.Press(kItemOk);
  });
  EXPECT_EQ(again.document->Close(), velmora::kNoError);
  EXPECT_THAT(contracts_.Comments("Lease.pdf"), ElementsAre("Final"));
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
}

// A check-out that the user already held when the document opened may hold work saved earlier, so
// its close offers a check-in and never the discard that would throw that work away.
TEST_F(DocumentFlowTest, ASaveLeftCheckedOutIsOfferedForCheckInAfterARestart) {
  Answer({kFirst});
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("second"), velmora::kNoError);
  ASSERT_EQ(view.document->Save(), velmora::kNoError);
  Answer({kSecond});
  EXPECT_EQ(view.document->Close(), velmora::kNoError);
  ASSERT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);

  Restart();
  Show();
  EXPECT_THAT(alerts().shown, IsEmpty());
  Answer({kFirst});
  Then([](standin::Dialog& dialog) {
    dialog.Type("edtc", "Saved yesterday");
    dialog.Press(kItemOk);
  });
  EXPECT_EQ(standin::CloseActiveDocument(host()), velmora::kNoError);
  ASSERT_EQ(alerts().shown.size(), 1u);
  EXPECT_EQ(alerts().shown[0].message,
            "Other users cannot see your changes until you check in the document. Do you want to "
            "check in now?");
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "second");
  EXPECT_THAT(contracts_.Comments("Lease.pdf"), ElementsAre("Saved yesterday"));
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
}

// Saved content is offered for check-in at close even when its check-out could not be read as it
// was uploaded; taken for no check-out, it would be left for a later open to discard.
TEST_F(DocumentFlowTest, ASaveWhoseCheckOutCouldNotBeReadIsStillCheckedInAtClose) {
  const auto check_in = [&](const std::string& comment) {
    Answer({kFirst});
    Then([comment](standin::Dialog& dialog) {
      dialog.Type("edtc", comment);
      dialog.Press(kItemOk);
    });
  };

  // A first save shows which of its requests reads the check-out: the last before the upload.
  Answer({kFirst});
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("second"), velmora::kNoError);
  services_.ClearLog();
  ASSERT_EQ(view.document->Save(), velmora::kNoError);
  const std::vector<std::string> save = services_.Log();
  const auto upload = std::find_if(save.begin(), save.end(), [](const std::string& request) {
    return request.starts_with("PUT ");
  });
  ASSERT_TRUE(upload != save.end() && upload != save.begin()) << testing::PrintToString(save);
  const auto read = upload - 1;
  ASSERT_THAT(*read, testing::EndsWith("?select=publication"));
  check_in("First");
  EXPECT_EQ(view.document->Close(), velmora::kNoError);
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");

  Answer({kFirst});
  standin::View& again = Show();
  ASSERT_EQ(again.document->Replace("third"), velmora::kNoError);
  host().faults().Fail("ExecuteHttpRequest", {.nth = read - save.begin() + 1});
  EXPECT_EQ(again.document->Save(), velmora::kNoError);
  host().faults().Clear();
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "third");

  check_in("Second");
  EXPECT_EQ(again.document->Close(), velmora::kNoError);
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "third");
  EXPECT_THAT(contracts_.Comments("Lease.pdf"), ElementsAre("First", "Second"));
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
}

TEST_F(DocumentFlowTest, ClosingAnUnsavedCheckOutOffersToDiscardIt) {
  ExpectTheCloseToDiscardTheCheckOut();
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
}

// Graph may move the tag as it checks the document out; the close still knows that nothing was
// written since.
TEST_F(DocumentFlowTest, ACheckOutThatMovedTheTagIsStillOfferedForDiscard) {
  contracts_.MoveContentTagWithMetadata();
  ExpectTheCloseToDiscardTheCheckOut();
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
}

// The check-out is the user's, not this computer's: the user may save the document from another
// one meanwhile, and a discard would throw that away. The close offers the check-in instead.
TEST_F(DocumentFlowTest, ASaveFromAnotherComputerIsOfferedForCheckInAndNeverDiscarded) {
  Answer({kFirst});
  Show();
  ASSERT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);
  contracts_.tree().Put("Lease.pdf", "from the laptop");

  Answer({kFirst});
  Then([](standin::Dialog& dialog) {
    dialog.Type("edtc", "Signed on the laptop");
    dialog.Press(kItemOk);
  });
  EXPECT_EQ(standin::CloseActiveDocument(host()), velmora::kNoError);
  ASSERT_FALSE(alerts().shown.empty());
  EXPECT_THAT(alerts().shown.back().message, testing::StartsWith("Other users cannot see"));
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "from the laptop");
  EXPECT_THAT(contracts_.Comments("Lease.pdf"), ElementsAre("Signed on the laptop"));
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
}

TEST_F(DocumentFlowTest, ASaveOfADocumentThatIsNotCheckedOutChecksItOutFirst) {
  Answer({kSecond});
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("second"), velmora::kNoError);

  Answer({kSecond});
  EXPECT_EQ(view.document->Save(), velmora::kFileErrorCancelled);
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "first");

  Answer({kOk});
  EXPECT_EQ(view.document->Save(), velmora::kNoError);
  EXPECT_THAT(alerts().shown.back().buttons, ElementsAre("Check Out && Save", "Cancel"));
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);
}

TEST_F(DocumentFlowTest, ACheckOutThatFailsBeforeASaveFailsTheSaveAndKeepsTheEdits) {
  Answer({kSecond});
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("second"), velmora::kNoError);

  // The network goes as the user agrees to check the document out.
  alerts().on_alert = [&](const standin::Alert& alert) -> std::uint32_t {
    if (alert.message.starts_with("File is not checked out")) {
      host().faults().Fail("ExecuteHttpRequest");
    }
    return kOk;
  };
  EXPECT_EQ(view.document->Save(), velmora::kErrorCheckOutFailed);
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "first");
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");

  // Back on the network, the same document saves what was written into it.
  host().faults().Clear();
  alerts().on_alert = nullptr;
  Answer({kOk});
  EXPECT_EQ(view.document->Save(), velmora::kNoError);
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "second");
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);
}

// The row of the property with that display name.
std::size_t RowOf(const standin::Dialog& list, const std::string& name) {
  const auto rows = list.Rows(kPropertyList);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i][0] == name || rows[i][0] == name + " (Required)") return i;
  }
  throw std::logic_error("no property " + name);
}

// Edits one property in the list with `edit`.
void EditProperty(standin::Dialog& list, const std::string& name,
                  std::function<void(standin::Dialog&)> edit, standin::Dialogs& dialogs) {
  dialogs.scripts.push_front([edit](standin::Dialog& editor) {
    edit(editor);
    editor.Press(kItemOk);
  });
  list.DoubleClickRow(kPropertyList, RowOf(list, name));
}

// The service may move a file's content tag as it is checked out, checked in or given properties.
// None of these changes the content, so when the module does one itself, its next save still
// replaces the version that it read.
TEST_F(DocumentFlowTest, TheModulesOwnCheckOutsAndPropertiesMakeNoConflictedCopy) {
  contracts_.MoveContentTagWithMetadata();
  const struct {
    std::string content;
    // Shows the document, and leaves it checked out or to be checked out by the save.
    std::function<void()> before_the_save;
  } kCases[] = {
      {"checked out as it opened",
       [&] {
         Answer({kFirst});
         Show();
       }},
      {"checked out by the save",
       [&] {
         Answer({kSecond, kOk});
         Show();
       }},
      {"checked out from the submenu",
       [&] {
         Answer({kSecond});
         Show();
         host().workspace().Pick("Cirrolink:SPCheckOut");
       }},
      {"checked in and kept checked out",
       [&] {
         Answer({kFirst});
         Show();
         Then([](standin::Dialog& dialog) {
           dialog.Check("chk1", true);
           dialog.Press(kItemOk);
         });
         host().workspace().Pick("Cirrolink:SPCheckIn");
       }},
      {"given properties from the submenu",
       [&] {
         Answer({kFirst});
         Show();
         Then([&](standin::Dialog& list) {
           EditProperty(
               list, "Rate", [](auto& editor) { editor.Type("numb", "0.5"); }, host().dialogs());
           list.Press(kItemOk);
         });
         host().workspace().Pick("Cirrolink:SPPrepDocProps");
       }},
      {"given properties by an earlier save",
       [&] {
         contracts_.FieldsOf("Lease.pdf").erase("Status");
         Answer({kFirst});
         Show();
         Then([&](standin::Dialog& list) {
           EditProperty(
               list, "Status", [](auto& editor) { editor.Choose("pop1", "Final"); },
               host().dialogs());
           list.Press(kItemOk);
         });
         ASSERT_EQ(standin::ActiveDocument(host()).Replace("earlier"), velmora::kNoError);
         ASSERT_EQ(standin::ActiveDocument(host()).Save(), velmora::kNoError);
       }},
  };
  for (const auto& [content, before_the_save] : kCases) {
    SCOPED_TRACE(content);
    before_the_save();
    standin::Document& document = standin::ActiveDocument(host());
    ASSERT_EQ(document.Replace(content), velmora::kNoError);
    EXPECT_EQ(document.Save(), velmora::kNoError);
    EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), content);
    EXPECT_THAT(contracts_.tree().List(), ElementsAre("Lease.pdf")) << "no conflicted copy";
    EXPECT_THAT(host().dialogs().scripts, IsEmpty());

    Answer({kFirst});
    Then([](standin::Dialog& dialog) { dialog.Press(kItemOk); });
    EXPECT_EQ(standin::CloseActiveDocument(host()), velmora::kNoError);
    EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), "");
  }
}

// A colleague's save that came before the user's check-out is theirs, and stays.
TEST_F(DocumentFlowTest, AChangeBeforeTheCheckOutStillMakesAConflictedCopy) {
  contracts_.MoveContentTagWithMetadata();
  alerts().on_alert = [&](const standin::Alert& alert) -> std::uint32_t {
    if (alert.message.starts_with("You are about to open")) {
      contracts_.tree().Put("Lease.pdf", "theirs");
    }
    return kFirst;
  };
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("mine"), velmora::kNoError);
  ASSERT_EQ(view.document->Save(), velmora::kNoError);
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "theirs");
  const std::vector<std::string> names = contracts_.tree().List();
  ASSERT_EQ(names.size(), 2u);
  const std::string copy = names[0] == "Lease.pdf" ? names[1] : names[0];
  EXPECT_EQ(contracts_.tree().Read(copy), "mine");
  // The check-out was the user's before the save, and stays so.
  EXPECT_EQ(contracts_.CheckedOutBy("Lease.pdf"), kWorkUser.id);
}

// A save that the service sent to a conflicted copy wrote nothing to the document, so the check-out
// that the save took for itself is given up: the other computer's version stays free for others to
// edit. Unless it cannot be given up, or the user's own other computer has saved into it since.
TEST_F(DocumentFlowTest, ASaveThatWentToAConflictedCopyGivesUpTheCheckOutThatItTook) {
  const struct {
    std::string name;
    // What other computers do, once the document is open here and not checked out.
    std::function<void(const std::string& name)> meanwhile;
    std::string content_after;
    std::string checked_out_after;
  } kCases[] = {
      {"Theirs.pdf", [&](const std::string& name) { contracts_.tree().Put(name, "theirs"); },
       "theirs", ""},
      {"Undiscarded.pdf",
       [&](const std::string& name) {
         contracts_.tree().Put(name, "theirs");
         services_.Inject("POST", "/discardCheckout", standin::fault::NoConnection());
       },
       "theirs", kWorkUser.id},
      {"Laptop.pdf",
       [&](const std::string& name) {
         // Right after the check-out, as the upload goes.
         services_.Inject("PUT", "/content", standin::fault::Before([this, name] {
                            contracts_.tree().Put(name, "from the laptop");
                          }));
       },
       "from the laptop", kWorkUser.id},
  };
  for (const auto& [name, meanwhile, content_after, checked_out_after] : kCases) {
    SCOPED_TRACE(name);
    contracts_.tree().Put(name, "first");
    contracts_.FieldsOf(name) = contracts_.FieldsOf("Lease.pdf");
    Answer({kSecond});
    standin::View& view = Show("/" + name);
    ASSERT_EQ(view.document->Replace("mine"), velmora::kNoError);
    meanwhile(name);
    host().journal().log.clear();

    alerts().on_alert = [](const standin::Alert&) { return kOk; };  // "Check Out && Save"
    EXPECT_EQ(view.document->Save(), velmora::kNoError);
    alerts().on_alert = nullptr;
    services_.ClearFaults();
    EXPECT_EQ(contracts_.tree().Read(name), content_after);
    EXPECT_EQ(contracts_.CheckedOutBy(name), checked_out_after);
    EXPECT_EQ(*view.document->ReadAll(), "mine");
    const std::vector<std::string> copies = contracts_.tree().List();
    EXPECT_EQ(std::ranges::count_if(copies,
                                    [&](const std::string& copy) {
                                      return copy.starts_with(name.substr(0, name.size() - 4)) &&
                                             contracts_.tree().Read(copy) == "mine";
                                    }),
              1);
    // A check-out that stays is said to stay.
    const bool logged = std::ranges::any_of(host().journal().log, [&](const auto& line) {
      return line.text.find(name + " stays checked out") != std::string::npos;
    });
    EXPECT_EQ(logged, !checked_out_after.empty());

    // The document is the copy now, which nobody has checked out: its close offers nothing.
    const std::size_t shown = alerts().shown.size();
    EXPECT_EQ(view.document->Close(), velmora::kNoError);
    EXPECT_EQ(alerts().shown.size(), shown);
  }
}

TEST_F(DocumentFlowTest, ASaveInsistsOnTheRequiredPropertiesAndSendsEachAsEdited) {
  contracts_.FieldsOf("Lease.pdf").clear();
  contracts_.CheckOut("Lease.pdf", kWorkUser);
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("second"), velmora::kNoError);

  standin::Dialogs& dialogs = host().dialogs();
  // First round: only some of what is missing; the list comes back.
  Then([&](standin::Dialog& list) {
    EXPECT_TRUE(list.Shows("mprp"));
    EXPECT_FALSE(list.Shows("msva"));
    EditProperty(
        list, "Counterparty", [](auto& editor) { editor.Type("edt1", "Acme Ltd"); }, dialogs);
    list.Press(kItemOk);
  });
  Then([&](standin::Dialog& list) {
    EXPECT_TRUE(list.Shows("mprp"));
    EditProperty(
        list, "Status", [](auto& editor) { editor.Choose("pop1", "In review"); }, dialogs);
    EditProperty(
        list, "Copies", [](auto& editor) { editor.Type("numb", "3"); }, dialogs);
    EditProperty(
        list, "Amount", [](auto& editor) { editor.Type("numb", "1234.5"); }, dialogs);
    EditProperty(
        list, "Signed on",
        [](auto& editor) {
          editor.Choose("mnth", "March");
          editor.Type("day1", "7");
          editor.Type("year", "2025");
        },
        dialogs);
    EditProperty(
        list, "Confidential", [](auto& editor) { editor.Check("chk1", false); }, dialogs);
    EditProperty(
        list, "Regions",
        [](auto& editor) {
          editor.CheckRow(MakeItemId("mcmc"), 0, true);
          editor.CheckRow(MakeItemId("mcmc"), 2, true);
          editor.Type("edt4", "Overseas");
        },
        dialogs);
    list.Press(kItemOk);
  });
  ASSERT_EQ(view.document->Save(), velmora::kNoError);
  EXPECT_THAT(dialogs.scripts, IsEmpty());

  const auto& fields = contracts_.FieldsOf("Lease.pdf");
  EXPECT_EQ(fields.at("Counterparty"), R"("Acme Ltd")");
  EXPECT_EQ(fields.at("Status"), R"("In review")");
  // The service keeps numbers as numbers, and dates in its own form.
  EXPECT_EQ(fields.at("Copies"), "3.0");
  EXPECT_EQ(fields.at("Amount"), "1234.5");
  EXPECT_EQ(fields.at("Signed"), R"("2025-03-07T00:00:00Z")");
  EXPECT_EQ(fields.at("Confidential"), "false");
  EXPECT_EQ(fields.at("Regions"), R"(["North","East","Overseas"])");
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "second");
}

TEST_F(DocumentFlowTest, ANewDocumentIsSavedWithThePropertiesGivenForIt) {
  for (const bool metadata_cache : {false, true}) {
    host().settings().metadata_cache = metadata_cache;
    const std::string name = metadata_cache ? "/Cached.pdf" : "/Uncached.pdf";
    standin::Dialogs& dialogs = host().dialogs();
    Then([&](standin::Dialog& list) {
      EXPECT_TRUE(list.Shows("msva"));
      EXPECT_FALSE(list.Shows("mprp"));
      EditProperty(
          list, "Counterparty", [](auto& editor) { editor.Type("edt1", "Globex"); }, dialogs);
      list.Press(kItemOk);
    });
    Then([&](standin::Dialog& list) {
      EXPECT_TRUE(list.Shows("mprp"));
      EditProperty(
          list, "Status", [](auto& editor) { editor.Choose("pop1", "Final"); }, dialogs);
      list.Press(kItemOk);
    });
    ASSERT_EQ(account_->Write(name, "new"), velmora::kNoError) << metadata_cache;
    EXPECT_THAT(dialogs.scripts, IsEmpty());
    const auto& fields = contracts_.FieldsOf(name.substr(1));
    EXPECT_EQ(fields.at("Counterparty"), R"("Globex")") << metadata_cache;
    EXPECT_EQ(fields.at("Status"), R"("Final")") << metadata_cache;
  }
}

TEST_F(DocumentFlowTest, ValuesThatCannotBeReadAreNotWrittenOver) {
  contracts_.CheckOut("Lease.pdf", kWorkUser);
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("second"), velmora::kNoError);
  services_.ClearLog();
  ASSERT_EQ(view.document->Save(), velmora::kNoError);
  const std::vector<std::string> first_save = services_.Log();
  const auto values = std::ranges::find_if(first_save, [](const std::string& line) {
    return line.ends_with("/listItem?expand=fields");
  });
  ASSERT_NE(values, first_save.end());

  // The same save again, with the values' request failing.
  ASSERT_EQ(view.document->Replace("third"), velmora::kNoError);
  services_.ClearLog();
  host().faults().Fail("ExecuteHttpRequest", {.nth = values - first_save.begin() + 1});
  ASSERT_EQ(view.document->Save(), velmora::kNoError);
  EXPECT_EQ(alerts().shown.back().message,
            "Cannot access the network. Please verify your computer's network connection and try "
            "again.");
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "third");
  EXPECT_THAT(services_.Log(), testing::Not(Contains(testing::StartsWith("PATCH"))));
  EXPECT_EQ(contracts_.FieldsOf("Lease.pdf").at("Counterparty"), R"("Acme")");
}

TEST_F(DocumentFlowTest, CancellingTheRequiredPropertiesCancelsTheSave) {
  contracts_.FieldsOf("Lease.pdf").clear();
  contracts_.CheckOut("Lease.pdf", kWorkUser);
  standin::View& view = Show();
  ASSERT_EQ(view.document->Replace("second"), velmora::kNoError);
  Then([](standin::Dialog& list) { list.Press(velmora::kItemCancel); });
  EXPECT_EQ(view.document->Save(), velmora::kFileErrorCancelled);
  EXPECT_EQ(contracts_.tree().Read("Lease.pdf"), "first");
  EXPECT_THAT(contracts_.FieldsOf("Lease.pdf"), IsEmpty());
}

TEST_F(DocumentFlowOnTheTestsClock, ThePropertiesCommandWritesAtOnce) {
  Answer({kFirst});
  Show();
  Then([&](standin::Dialog& list) {
    EXPECT_FALSE(list.Shows("mprp"));
    EXPECT_EQ(list.Rows(kPropertyList)[RowOf(list, "Status")][1], "Draft");
    EditProperty(
        list, "Rate", [](auto& editor) { editor.Type("numb", "0.25"); }, host().dialogs());
    list.Press(kItemOk);
  });
  host().workspace().Pick("Cirrolink:SPPrepDocProps");
  EXPECT_EQ(contracts_.FieldsOf("Lease.pdf").at("Rate"), "0.25");
  EXPECT_TRUE(Logged("spMenu::doc_properties", "saved"));

  // The properties alone make the close of the check-out offer a check-in, however long after.
  platform::SetClock(platform::Now() + 60);
  Answer({kSecond});
  EXPECT_EQ(standin::CloseActiveDocument(host()), velmora::kNoError);
  EXPECT_EQ(alerts().shown.back().message,
            "Other users cannot see your changes until you check in the document. Do you want to "
            "check in now?");
}

TEST_F(DocumentFlowTest, PropertiesThatCannotBeWrittenAreNotCountedAsSaved) {
  Answer({kFirst});
  Show();
  Then([&](standin::Dialog& list) {
    EditProperty(
        list, "Rate", [](auto& editor) { editor.Type("numb", "0.25"); }, host().dialogs());
    // The network goes as the user confirms.
    host().faults().Fail("ExecuteHttpRequest");
    list.Press(kItemOk);
  });
  host().workspace().Pick("Cirrolink:SPPrepDocProps");
  host().faults().Clear();
  EXPECT_EQ(alerts().shown.back().message,
            "Cannot access the network. Please verify your computer's network connection and try "
            "again.");
  EXPECT_TRUE(Logged("spMenu::doc_properties", "error:save"));
  EXPECT_FALSE(Logged("spMenu::doc_properties", "saved"));
  EXPECT_FALSE(contracts_.FieldsOf("Lease.pdf").contains("Rate"));

  // Nothing was published, so the close offers no check-in of it.
  Answer({kSecond});
  EXPECT_EQ(standin::CloseActiveDocument(host()), velmora::kNoError);
  EXPECT_THAT(alerts().shown.back().message, testing::StartsWith("The document is checked out"));
}

TEST_F(DocumentFlowTest, ThePropertiesCommandShowsNothingItCouldNotRead) {
  contracts_.CheckOut("Lease.pdf", kWorkUser);
  Show();
  host().faults().Fail("ExecuteHttpRequest");
  host().workspace().Pick("Cirrolink:SPPrepDocProps");
  host().faults().Clear();
  EXPECT_THAT(host().dialogs().runs, IsEmpty());
  EXPECT_EQ(alerts().shown.back().message,
            "Cannot access the network. Please verify your computer's network connection and try "
            "again.");
  EXPECT_TRUE(std::ranges::any_of(host().journal().analytics, [](const auto& event) {
    return event.event == "spMenu::doc_properties" && event.value.starts_with("error:");
  }));
}

TEST_F(DocumentFlowTest, CancelledPropertiesReachNothingOnTheService) {
  contracts_.CheckOut("Lease.pdf", kWorkUser);
  Show();
  const auto edit_then_cancel = [&](standin::Dialog& list) {
    EditProperty(
        list, "Counterparty", [](auto& editor) { editor.Type("edt1", "Initech"); },
        host().dialogs());
    list.Press(velmora::kItemCancel);
  };
  Then(edit_then_cancel);
  services_.ClearLog();
  host().workspace().Pick("Cirrolink:SPPrepDocProps");
  EXPECT_THAT(services_.Log(), testing::Not(Contains(testing::StartsWith("PATCH"))));
  EXPECT_EQ(contracts_.FieldsOf("Lease.pdf").at("Counterparty"), R"("Acme")");
  EXPECT_FALSE(Logged("spMenu::doc_properties", "saved"));

  // A new document whose properties are cancelled is not created at all.
  Then(edit_then_cancel);
  EXPECT_EQ(account_->Write("/Draft.pdf", "new"), velmora::kFileErrorCancelled);
  EXPECT_EQ(contracts_.tree().Read("Draft.pdf"), std::nullopt);
}

TEST_F(DocumentFlowTest, ASubmenuThatCannotBeInstalledStopsNoDocument) {
  host().faults().Fail("FindMenuItemByName", {.raise = true});
  Answer({kSecond});
  EXPECT_EQ(account_->Open("/Lease.pdf").error(), velmora::kNoError);

  Then([&](standin::Dialog& list) {
    EditProperty(
        list, "Counterparty", [](auto& editor) { editor.Type("edt1", "Globex"); },
        host().dialogs());
    EditProperty(
        list, "Status", [](auto& editor) { editor.Choose("pop1", "Final"); }, host().dialogs());
    list.Press(kItemOk);
  });
  EXPECT_EQ(account_->Write("/New.pdf", "new"), velmora::kNoError);
  EXPECT_EQ(contracts_.tree().Read("New.pdf"), "new");
}

}  // namespace
}  // namespace cirrolink
