// velmora-host as a user runs it, against the stand-in services behind real TLS.

#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "standin/services/microsoft/microsoft.h"
#include "standin/services/services.h"
#include "tests/support/built_module.h"
#include "tests/support/tls_sandbox.h"

extern char** environ;

namespace standin {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::Optional;

struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::filesystem::path Program(const char* name) {
  return cirrolink::BuiltModuleFile().replace_filename(name);
}

class VelmoraHostTest : public testing::Test {
 protected:
  // With a home of its own, the sandbox, and no terminal; `input` is its standard input.
  Finished VelmoraHost(const std::string& arguments, const std::string& input = {}) {
    return VelmoraHostOf(sandbox_.folder(), arguments, input);
  }

  Finished VelmoraHostOf(const std::filesystem::path& sandbox, const std::string& arguments,
                         const std::string& input = {}) {
    return Shell(Quoted(Program("velmora-host")) + " --home " + Quoted(folder_ / "home") +
                     " --sandbox " + Quoted(sandbox) + " " + arguments,
                 input);
  }

  Finished Shell(const std::string& line, const std::string& input = {}) {
    const auto err = folder_ / "stderr";
    cirrolink::WriteWholeFile(folder_ / "stdin", input);
    const std::string command = line + " 2>" + Quoted(err) + " <" + Quoted(folder_ / "stdin");

    Finished run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char block[4096];
    while (const std::size_t count = fread(block, 1, sizeof block, out))
      run.out.append(block, count);
    run.status = pclose(out);
    run.err = cirrolink::ReadWholeFile(err);
    return run;
  }

  // The id that it printed.
  std::string AddAccount(const std::string& arguments) {
    const Finished added = VelmoraHost("add-account " + arguments);
    EXPECT_EQ(added.status, 0) << added.err;
    return added.out.substr(0, added.out.find('\n'));
  }

  std::string AddTeamSite() {
    return AddAccount(
        "sharepoint --name Team --site "
        "'https://example.sharepoint.com/sites/Team/Shared%20Documents/Forms/AllItems.aspx'");
  }

  std::filesystem::path LocalFile(const std::string& name, const std::string& content) {
    const auto file = folder_ / name;
    cirrolink::WriteWholeFile(file, content);
    return file;
  }

  cirrolink::ScratchFolder folder_;
  Services services_{folder_ / "contents"};
  const cirrolink::TlsSandbox sandbox_{
      [this](const http::Request& request) { return services_.Handle(request); }};
};

TEST_F(VelmoraHostTest, AddAccountPrintsTheNewIdAloneAndNoSecret) {
  const Finished added = VelmoraHost("add-account onedrive");
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_THAT(added.out, testing::MatchesRegex("[0-9a-f]+\n"));
  const std::string id = added.out.substr(0, added.out.size() - 1);

  const Finished listed = VelmoraHost("accounts");
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "onedrive\t" + id + "\tOneDrive (Personal)\n");

  const auto& tokens = services_.OAuth("onedrive").issued_tokens();
  ASSERT_THAT(tokens, Not(testing::IsEmpty()));
  for (const std::string& token : tokens) {
    for (const std::string& shown : {added.out, added.err, listed.out, listed.err}) {
      EXPECT_THAT(shown, Not(HasSubstr(token)));
      EXPECT_THAT(shown, Not(HasSubstr(http::Encode(token))));
    }
  }
}

TEST_F(VelmoraHostTest, AFailedSignInSaysSoAndPrintsNoId) {
  services_.OAuth("onedrive").Deny();
  const Finished added = VelmoraHost("add-account onedrive");
  EXPECT_NE(added.status, 0);
  EXPECT_EQ(added.out, "");
  EXPECT_THAT(added.err, HasSubstr("no account was added"));
}

// Each mistake is told in one line of its own, and nothing is printed as if it had worked.
TEST_F(VelmoraHostTest, AMistakeFailsWithOneLineThatNamesIt) {
  const Finished added = VelmoraHost("add-account box");
  ASSERT_EQ(added.status, 0) << added.err;
  const std::string id = added.out.substr(0, added.out.size() - 1);
  const auto document = folder_ / "mine.pdf";
  cirrolink::WriteWholeFile(document, "%PDF-1.7 mine\n");
  ASSERT_EQ(VelmoraHost("put '" + document.string() + "' " + id + ":/mine.pdf").status, 0);

  const struct {
    std::string arguments;
    std::string said;
  } mistakes[] = {
      {"ls stranger:/", "there is no account \"stranger\""},
      {"put '" + (folder_ / "gone.pdf").string() + "' " + id + ":/gone.pdf",
       (folder_ / "gone.pdf").string()},
      {"add-account sharepoint", "--site"},
      {"edit " + id + ":/gone.pdf -- true", "cannot open " + id + ":/gone.pdf"},
      {"edit " + id + ":/mine.pdf -- ./no-such-editor", "cannot run ./no-such-editor"},
  };
  for (const auto& mistake : mistakes) {
    const Finished run = VelmoraHost(mistake.arguments);
    EXPECT_NE(run.status, 0) << mistake.arguments;
    EXPECT_EQ(run.out, "") << mistake.arguments;
    EXPECT_THAT(run.err, testing::MatchesRegex("velmora-host: [^\n]*\n")) << mistake.arguments;
    EXPECT_THAT(run.err, HasSubstr(mistake.said)) << mistake.arguments;
  }
}

// A new user's first two commands, with the endpoints that the host chooses itself.
TEST_F(VelmoraHostTest, ABusinessAccountListsItsDriveWithTheHostsOwnEndpoints) {
  services_.Tree("onedrivebusiness").Put("Plans/plan.pdf", "%PDF-1.7 plan\n");
  const Finished added = VelmoraHost("add-account onedrivebusiness");
  ASSERT_EQ(added.status, 0) << added.err;
  const std::string id = added.out.substr(0, added.out.size() - 1);

  const Finished listed = VelmoraHost("ls " + id + ":/Plans");
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "plan.pdf\n");
}

// The SharePoint submenu's items belong to SharePoint documents alone.
TEST_F(VelmoraHostTest, ASharePointItemOnAnotherDocumentIsAnError) {
  const Finished added = VelmoraHost("add-account box");
  ASSERT_EQ(added.status, 0) << added.err;
  const std::string id = added.out.substr(0, added.out.size() - 1);
  const auto document = folder_ / "mine.pdf";
  cirrolink::WriteWholeFile(document, "%PDF-1.7 mine\n");
  ASSERT_EQ(VelmoraHost("put '" + document.string() + "' " + id + ":/mine.pdf").status, 0);

  const Finished picked = VelmoraHost("menu " + id + ":/mine.pdf SPCheckIn");
  EXPECT_NE(picked.status, 0);
  EXPECT_THAT(picked.err, HasSubstr("Cirrolink:SPCheckIn does nothing for this document"));
}

// Its dialogs (the properties of a new document, the check-in) are accepted as they stand, and
// without --yes they are cancelled, as is every question with nobody to answer it.
TEST_F(VelmoraHostTest, WithYesASharePointDocumentIsPutAndEditedUnattended) {
  const Finished added = VelmoraHost(
      "add-account sharepoint --name Team --site "
      "'https://example.sharepoint.com/sites/Team/Shared%20Documents/Forms/AllItems.aspx'");
  ASSERT_EQ(added.status, 0) << added.err;
  const std::string id = added.out.substr(0, added.out.size() - 1);
  const auto document = folder_ / "mine.pdf";
  const auto edited = folder_ / "edited.pdf";
  cirrolink::WriteWholeFile(document, "%PDF-1.7 mine\n");
  cirrolink::WriteWholeFile(edited, "%PDF-1.7 mine, edited\n");
  ItemTree& library = services_.Tree("sharepoint");

  const Finished asked = VelmoraHost("put '" + document.string() + "' " + id + ":/mine.pdf");
  EXPECT_NE(asked.status, 0);
  EXPECT_THAT(asked.err, HasSubstr("cancelled"));
  EXPECT_EQ(library.Read("mine.pdf"), std::nullopt);

  const Finished put = VelmoraHost("--yes put '" + document.string() + "' " + id + ":/mine.pdf");
  EXPECT_EQ(put.status, 0) << put.err;
  EXPECT_THAT(library.Read("mine.pdf"), Optional(std::string("%PDF-1.7 mine\n")));

  const Finished edit =
      VelmoraHost("--yes edit " + id + ":/mine.pdf -- cp '" + edited.string() + "'");
  EXPECT_EQ(edit.status, 0) << edit.err;
  EXPECT_THAT(edit.err, HasSubstr("Check In> ok"));
  EXPECT_THAT(library.Read("mine.pdf"), Optional(std::string("%PDF-1.7 mine, edited\n")));
}

// A failure on the way leaves nothing checked out: the document is closed as a user closes it.
TEST_F(VelmoraHostTest, AMenuItemThatFailsClosesTheDocumentFirst) {
  const std::string id = AddTeamSite();
  ASSERT_EQ(VelmoraHost("--yes put " + Quoted(LocalFile("mine.pdf", "%PDF-1.7 mine\n")) + " " + id +
                        ":/mine.pdf")
                .status,
            0);
  microsoft::Drive& library = services_.Get<microsoft::Microsoft>().Library();

  for (const char* items : {"SPCheckOut", "SPCheckOut SPCheckOut", "SPNoSuchItem"}) {
    const Finished picked = VelmoraHost("--yes menu " + id + ":/mine.pdf " + items);
    EXPECT_NE(picked.status, 0) << items;
    EXPECT_THAT(picked.err, testing::MatchesRegex("(.|\n)*velmora-host: [^\n]*\n")) << items;
    EXPECT_EQ(library.CheckedOutBy("mine.pdf"), "") << items << picked.err;
  }
}

// An edit that changes nothing saves nothing, and one that meets someone else's save says where
// it went.
TEST_F(VelmoraHostTest, AnEditSavesOnlyAChangeAndSaysWhereItWent) {
  const std::string id = AddAccount("box");
  const std::string mine = Quoted(LocalFile("mine.pdf", "%PDF-1.7 mine\n"));
  ItemTree& box = services_.Tree("box");
  box.MakeFolder("Plans");
  ASSERT_EQ(VelmoraHost("put " + mine + " " + id + ":/Plans/mine.pdf").status, 0);
  const int version = box.At("Plans/mine.pdf").version;

  for (const char* editor : {"true", "touch"}) {
    const Finished untouched = VelmoraHost("edit " + id + ":/Plans/mine.pdf -- " + editor);
    EXPECT_EQ(untouched.status, 0) << untouched.err;
    EXPECT_EQ(untouched.out, editor + std::string(" changed nothing, so nothing was saved\n"));
  }
  EXPECT_EQ(box.At("Plans/mine.pdf").version, version);

  // The other computer saves while the editor runs.
  const std::string other = Quoted(Program("velmora-host")) + " --home " +
                            Quoted(folder_ / "other") + " --sandbox " + Quoted(sandbox_.folder());
  const Finished added = Shell(other + " add-account box");
  ASSERT_EQ(added.status, 0) << added.err;
  const std::string their_id = added.out.substr(0, added.out.find('\n'));
  const auto editor = LocalFile("sign-while-they-save",
                                "#!/bin/sh\nset -e\necho '% signed' >>\"$1\"\nexec " + other +
                                    " put " + Quoted(LocalFile("theirs.pdf", "theirs\n")) + " " +
                                    their_id + ":/Plans/mine.pdf\n");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  const Finished edited = VelmoraHost("edit " + id + ":/Plans/mine.pdf -- " + Quoted(editor));
  EXPECT_EQ(edited.status, 0) << edited.err;
  EXPECT_EQ(box.Read("Plans/mine.pdf"), "theirs\n");
  const auto names = box.List("Plans");
  ASSERT_EQ(names.size(), 2u);
  const std::string copy = names[names[0] == "mine.pdf" ? 1 : 0];
  EXPECT_THAT(copy, HasSubstr("Conflicted Copy"));
  EXPECT_EQ(box.Read("Plans/" + copy), "%PDF-1.7 mine\n% signed\n");
  EXPECT_EQ(edited.out,
            "someone else saved meanwhile, so the edit went to " + id + ":/Plans/" + copy + "\n");
}

// Without an application's ids a sign-in cannot work, and no sign-in page is shown for one.
TEST_F(VelmoraHostTest, ASignInWithoutItsApplicationNamesWhatIsMissing) {
  const Finished added = VelmoraHost(
      "--pref Cirrolink/BoxClientId= --pref Cirrolink/BoxClientSecret= add-account box");
  EXPECT_NE(added.status, 0);
  EXPECT_EQ(added.out, "");
  EXPECT_THAT(added.err,
              testing::EndsWith("\nvelmora-host: no account was added: the sign-in needs "
                                "Cirrolink/BoxClientId and Cirrolink/BoxClientSecret; give each "
                                "with --pref\n"));
  EXPECT_TRUE(services_.Log().empty());
}

// A run with --endpoints leaves the profile as it found it, and the next plain run works.
TEST_F(VelmoraHostTest, AnEndpointsOptionChangesNothingLasting) {
  services_.Tree("onedrivebusiness").Put("Plans/plan.pdf", "%PDF-1.7 plan\n");
  const std::string id = AddAccount("onedrivebusiness");
  for (const char* endpoints : {"v1", "legacy", "graph"}) {
    VelmoraHost(std::string("--endpoints ") + endpoints + " ls " + id + ":/Plans");
    const Finished listed = VelmoraHost("ls " + id + ":/Plans");
    EXPECT_EQ(listed.status, 0) << endpoints << ": " << listed.err;
    EXPECT_EQ(listed.out, "plan.pdf\n") << endpoints;
  }
}

// Every failure says what went wrong in words of its own, not by a code.
TEST_F(VelmoraHostTest, AFailureSaysWhatHappened) {
  const std::string box = AddAccount("box");
  const std::string business = AddAccount("onedrivebusiness");
  services_.Tree("box").MakeFolder("Plans");
  std::filesystem::create_directory(folder_ / "folder");
  const std::string document = Quoted(LocalFile("mine.pdf", "%PDF-1.7 mine\n"));

  // Nothing listens at the port that a killed sandbox left behind.
  const auto killed = folder_ / "killed";
  std::filesystem::create_directory(killed);
  std::filesystem::copy_file(sandbox_.folder() / "ca.pem", killed / "ca.pem");
  cirrolink::WriteWholeFile(killed / "port", "1\n");

  const struct {
    std::filesystem::path sandbox;
    std::string arguments;
    std::string said;
  } failures[] = {
      {killed, "ls " + box + ":/Plans", "the sandbox cannot be reached"},
      {killed, "get " + box + ":/Plans/plan.pdf plan.pdf", "the sandbox cannot be reached"},
      {killed, "add-account box", "the sandbox cannot be reached"},
      {sandbox_.folder(), "get " + box + ":/Plans plan.pdf",
       "cannot get " + box + ":/Plans: it is a folder"},
      {sandbox_.folder(), "put " + Quoted(folder_ / "folder") + " " + box + ":/Plans/folder",
       "it is a folder"},
      {sandbox_.folder(), "put " + document + " " + business + ":/a#b.pdf", "\"#\""},
      {sandbox_.folder(), "put " + document + " " + business + ":/100%.pdf", "\"%\""},
  };
  for (const auto& failure : failures) {
    const Finished run = VelmoraHostOf(failure.sandbox, failure.arguments);
    EXPECT_NE(run.status, 0) << failure.arguments;
    EXPECT_EQ(run.out, "") << failure.arguments;
    // The module may have told the user in an alert already.
    const std::string told = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
    EXPECT_THAT(told, testing::MatchesRegex("velmora-host: [^\n]*\n")) << failure.arguments;
    EXPECT_THAT(told, HasSubstr(failure.said)) << failure.arguments;
    EXPECT_THAT(told, Not(HasSubstr("(0x"))) << failure.arguments;
  }
}

// A command that the dialogs do not know is answered as such, and the dialog asks again.
TEST_F(VelmoraHostTest, ADialogSaysThatACommandIsUnknown) {
  const std::string id = AddTeamSite();
  const Finished put = VelmoraHost(
      "put " + Quoted(LocalFile("mine.pdf", "%PDF-1.7 mine\n")) + " " + id + ":/mine.pdf",
      "accept\nok\n");
  EXPECT_EQ(put.status, 0) << put.err;
  EXPECT_THAT(put.err, HasSubstr("there is no command \"accept\""));
}

// Stopped and started again, a sandbox serves what it held: the sign-ins end, the documents stay.
TEST_F(VelmoraHostTest, TheSandboxKeepsItsDocumentsAcrossARestart) {
  const auto folder = folder_ / "sandbox";
  std::filesystem::create_directories(folder_ / "seed/Plans");
  // Stops the sandbox as a user does, and says how it ended.
  struct Running {
    pid_t pid = 0;
    ~Running() { Stop(); }
    int Stop() {
      int status = -1;
      if (pid > 0 && kill(pid, SIGTERM) == 0) waitpid(pid, &status, 0);
      pid = 0;
      return status;
    }
  };
  const auto start = [&](Running& sandbox, std::vector<std::string> arguments) {
    std::filesystem::remove(folder / "port");
    arguments.insert(arguments.begin(),
                     {Program("cirrolink-sandbox").string(), "--dir", folder.string()});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&sandbox.pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    for (int waited = 0; waited < 600 && !std::filesystem::exists(folder / "port"); ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  };

  Running sandbox;
  start(sandbox, {"--seed", (folder_ / "seed").string()});
  const Finished added = VelmoraHostOf(folder, "add-account box");
  ASSERT_EQ(added.status, 0) << added.err;
  const std::string id = added.out.substr(0, added.out.find('\n'));
  const std::string mine = Quoted(LocalFile("mine.pdf", "%PDF-1.7 mine\n"));
  const std::string edited = Quoted(LocalFile("edited.pdf", "%PDF-1.7 mine, edited\n"));
  EXPECT_EQ(VelmoraHostOf(folder, "put " + mine + " " + id + ":/Plans/mine.pdf").status, 0);
  EXPECT_EQ(VelmoraHostOf(folder, "put " + mine + " " + id + ":/Plans/copy.pdf").status, 0);
  EXPECT_EQ(VelmoraHostOf(folder, "edit " + id + ":/Plans/mine.pdf -- cp " + edited).status, 0);
  EXPECT_EQ(sandbox.Stop(), 0);

  start(sandbox, {});
  EXPECT_EQ(VelmoraHostOf(folder, "unlink " + id).status, 0);
  const Finished again = VelmoraHostOf(folder, "add-account box");
  ASSERT_EQ(again.status, 0) << again.err;
  const std::string new_id = again.out.substr(0, again.out.find('\n'));
  const Finished listed = VelmoraHostOf(folder, "ls " + new_id + ":/Plans");
  EXPECT_EQ(listed.out, "mine.pdf\ncopy.pdf\n") << listed.err;
  const Finished got =
      VelmoraHostOf(folder, "get " + new_id + ":/Plans/mine.pdf " + Quoted(folder_ / "got.pdf"));
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(cirrolink::ReadWholeFile(folder_ / "got.pdf"), "%PDF-1.7 mine, edited\n");
  EXPECT_EQ(sandbox.Stop(), 0);
}

}  // namespace
}  // namespace standin
