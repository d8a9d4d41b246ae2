// velmora-host as a user runs it, against the stand-in services behind real TLS.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <span>
#include <thread>
#include <vector>

#include "standin/services/microsoft/microsoft.h"
#include "standin/services/services.h"
#include "standin/services/text.h"
#include "tests/support/built_module.h"
#include "tests/support/tls_sandbox.h"

extern char** environ;

namespace standin {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::Optional;

namespace fault = standin::fault;

// A sandbox program, which is stopped as a user stops it.
struct RunningSandbox {
  pid_t pid = 0;
  ~RunningSandbox() { Stop(); }
  // How it ended.
  int Stop() {
    int status = -1;
    if (pid > 0 && kill(pid, SIGTERM) == 0) waitpid(pid, &status, 0);
    pid = 0;
    return status;
  }
};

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
    return Shell(
        "echo $$ >" + Quoted(folder_ / "pid") + "; " + Command(sandbox, arguments, "exec "), input);
  }

  // The line that runs it, for a shell.
  std::string Command(const std::filesystem::path& sandbox, const std::string& arguments,
                      const char* how = "") const {
    return "TMPDIR=" + Quoted(scratch()) + " " + how + Quoted(Program("velmora-host")) +
           " --home " + Quoted(folder_ / "home") + " --sandbox " + Quoted(sandbox) + " " +
           arguments;
  }

  // Text that the program writes, and what the user types once it has.
  struct Typed {
    std::string after;
    std::string keys;  // "\x03" is Ctrl-C.
  };

  // Runs it on a terminal of its own, where a user answers its prompts in turn; all that it
  // writes comes back as `out`. Ends it after 20 seconds.
  Finished AtTerminal(const std::string& arguments, std::vector<Typed> script) {
    std::string line = "echo $$ >" + Quoted(folder_ / "pid") + "; " +
                       Command(sandbox_.folder(), arguments, "exec ");
    std::vector<char*> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"), line.data(),
                               nullptr};
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
      execv("/bin/sh", argv.data());
      _exit(127);
    }
    Finished run;
    if (pid < 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::size_t seen = 0;  // Where the next prompt is looked for.
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready = {.fd = terminal, .events = POLLIN};
      if (poll(&ready, 1, 100) > 0) {
        char block[4096];
        const ssize_t count = read(terminal, block, sizeof block);
        if (count <= 0) break;
        run.out.append(block, count);
      }
      if (!script.empty() && run.out.find(script.front().after, seen) != std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(write(terminal, script.front().keys.data(), script.front().keys.size()),
                  static_cast<ssize_t>(script.front().keys.size()));
        seen = run.out.size();
        script.erase(script.begin());
      }
    }
    // The terminal closes as the program ends, a moment before it can be waited for.
    pid_t ended = 0;
    while ((ended = waitpid(pid, &run.status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended == 0) {
      ADD_FAILURE() << "still running: " << run.out;
      kill(pid, SIGKILL);
      waitpid(pid, &run.status, 0);
    }
    close(terminal);
    EXPECT_THAT(script, testing::IsEmpty()) << run.out;
    return run;
  }

  // Returns once it is ready, or has given up.
  void StartSandbox(RunningSandbox& sandbox, const std::filesystem::path& folder,
                    std::vector<std::string> arguments) {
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
  }

  // Where edit keeps its scratch copies.
  std::filesystem::path scratch() const { return folder_ / "tmp"; }

  // Sends the signal to the velmora-host that runs now, as Ctrl-C or a kill does, and gives it
  // time to see it before the request goes on.
  void Interrupt(int signal) {
    kill(std::stoi(cirrolink::ReadWholeFile(folder_ / "pid")), signal);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }

  // Sends the signal once the body of the next download from Box is partly read.
  void InterruptTheNextBoxDownload(int signal);

  // What is in the profile's temporary folder.
  std::vector<std::filesystem::path> TempFiles() const {
    std::error_code missing;
    return {std::filesystem::directory_iterator(folder_ / "home/temp", missing),
            std::filesystem::directory_iterator()};
  }

  // A standard input or error that is a named pipe is the test's own to feed or to read.
  Finished Shell(const std::string& line, const std::string& input = {}) {
    const auto err = folder_ / "stderr";
    if (!std::filesystem::is_fifo(folder_ / "stdin")) {
      cirrolink::WriteWholeFile(folder_ / "stdin", input);
    }
    const std::string command = line + " 2>" + Quoted(err) + " <" + Quoted(folder_ / "stdin");

    Finished run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char block[4096];
    while (const std::size_t count = fread(block, 1, sizeof block, out))
      run.out.append(block, count);
    run.status = pclose(out);
    if (!std::filesystem::is_fifo(err)) run.err = cirrolink::ReadWholeFile(err);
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
  const bool made_scratch_ = std::filesystem::create_directory(folder_ / "tmp");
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

// The account is unlinked from another terminal while its document is in the editor.
TEST_F(VelmoraHostTest, AnEditWhoseAccountIsUnlinkedMeanwhileSaysSoAndAddsNoAccount) {
  const std::string self = Quoted(Program("velmora-host")) + " --home " + Quoted(folder_ / "home") +
                           " --sandbox " + Quoted(sandbox_.folder());
  for (const char* connector : {"box", "googleDrive"}) {
    SCOPED_TRACE(connector);
    const std::string id = AddAccount(connector);
    ItemTree& tree = services_.Tree(connector);
    tree.Put("Plan.pdf", "%PDF-1.7 plan\n");
    const auto editor = LocalFile("unlink-and-sign", "#!/bin/sh\nset -e\n" + self + " unlink " +
                                                         id + "\necho '% signed' >>\"$1\"\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);

    const Finished edited = VelmoraHost("edit " + id + ":/Plan.pdf -- " + Quoted(editor));
    EXPECT_NE(edited.status, 0);
    EXPECT_THAT(edited.err, HasSubstr("cannot save " + id +
                                      ":/Plan.pdf: the account was unlinked meanwhile; the edited "
                                      "copy is kept at "));
    EXPECT_EQ(tree.Read("Plan.pdf"), "%PDF-1.7 plan\n");
    const Finished listed = VelmoraHost("accounts");
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "") << "an account came back";
  }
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

// Stopped and started again, a sandbox serves what it held: the sign-ins end, the documents stay,
// and a seed given again is not copied over them.
TEST_F(VelmoraHostTest, TheSandboxKeepsItsDocumentsAcrossARestart) {
  const auto folder = folder_ / "sandbox";
  const std::string seed = (folder_ / "seed").string();
  std::filesystem::create_directories(folder_ / "seed/Plans");
  cirrolink::WriteWholeFile(folder_ / "seed/Plans/plan.pdf", "%PDF-1.7 seeded\n");

  RunningSandbox sandbox;
  StartSandbox(sandbox, folder, {"--seed", seed});
  const Finished added = VelmoraHostOf(folder, "add-account box");
  ASSERT_EQ(added.status, 0) << added.err;
  const std::string id = added.out.substr(0, added.out.find('\n'));
  const std::string mine = Quoted(LocalFile("mine.pdf", "%PDF-1.7 mine\n"));
  const std::string edited = Quoted(LocalFile("edited.pdf", "%PDF-1.7 mine, edited\n"));
  EXPECT_EQ(VelmoraHostOf(folder, "put " + mine + " " + id + ":/Plans/mine.pdf").status, 0);
  EXPECT_EQ(VelmoraHostOf(folder, "put " + mine + " " + id + ":/Plans/copy.pdf").status, 0);
  EXPECT_EQ(VelmoraHostOf(folder, "edit " + id + ":/Plans/mine.pdf -- cp " + edited).status, 0);
  EXPECT_EQ(VelmoraHostOf(folder, "edit " + id + ":/Plans/plan.pdf -- cp " + edited).status, 0);
  EXPECT_EQ(sandbox.Stop(), 0);

  for (const bool with_seed : {false, true}) {
    SCOPED_TRACE(with_seed ? "started again with its seed" : "started again");
    StartSandbox(sandbox, folder,
                 with_seed ? std::vector<std::string>{"--seed", seed} : std::vector<std::string>{});
    VelmoraHostOf(folder, "unlink " + id);
    const Finished again = VelmoraHostOf(folder, "add-account box");
    ASSERT_EQ(again.status, 0) << again.err;
    const std::string new_id = again.out.substr(0, again.out.find('\n'));
    const Finished listed = VelmoraHostOf(folder, "ls " + new_id + ":/Plans");
    EXPECT_EQ(listed.out, "plan.pdf\nmine.pdf\ncopy.pdf\n") << listed.err;
    for (const char* name : {"mine.pdf", "plan.pdf"}) {
      const Finished got = VelmoraHostOf(
          folder, "get " + new_id + ":/Plans/" + name + " " + Quoted(folder_ / "got.pdf"));
      EXPECT_EQ(got.status, 0) << got.err;
      EXPECT_EQ(cirrolink::ReadWholeFile(folder_ / "got.pdf"), "%PDF-1.7 mine, edited\n") << name;
    }
    EXPECT_EQ(sandbox.Stop(), 0);
    VelmoraHostOf(folder, "unlink " + new_id);
  }
}

// A second sandbox on a folder that one serves would lose what is saved through the first.
TEST_F(VelmoraHostTest, OneSandboxServesAFolder) {
  const auto folder = folder_ / "sandbox";
  RunningSandbox first;
  StartSandbox(first, folder, {});
  const std::string port = cirrolink::ReadWholeFile(folder / "port");

  const Finished second =
      Shell("timeout 5 " + Quoted(Program("cirrolink-sandbox")) + " --dir " + Quoted(folder));
  EXPECT_NE(second.status, 0);
  EXPECT_EQ(WEXITSTATUS(second.status), 1) << "it did not stop by itself";
  EXPECT_THAT(second.err, testing::MatchesRegex("cirrolink-sandbox: [^\n]*\n"));
  EXPECT_THAT(second.err, HasSubstr(folder.string()));
  EXPECT_EQ(cirrolink::ReadWholeFile(folder / "port"), port);
  const Finished added = VelmoraHostOf(folder, "add-account box");
  EXPECT_EQ(added.status, 0) << added.err;

  // A sandbox that was killed leaves no claim on the folder.
  kill(first.pid, SIGKILL);
  waitpid(std::exchange(first.pid, 0), nullptr, 0);
  RunningSandbox next;
  StartSandbox(next, folder, {});
  EXPECT_TRUE(std::filesystem::exists(folder / "port"));
  EXPECT_EQ(next.Stop(), 0);
}

// A put that meets someone else's save keeps both, and says where its own went.
TEST_F(VelmoraHostTest, APutSaysWhereItWent) {
  const std::string id = AddAccount("box");
  ItemTree& box = services_.Tree("box");
  box.Put("Plans/mine.pdf", "%PDF-1.7 mine\n");
  services_.Inject(Requests("POST", "/content"),
                   fault::Before([&] { box.Put("Plans/mine.pdf", "theirs\n"); }), 1);

  const Finished put =
      VelmoraHost("put " + Quoted(LocalFile("edited.pdf", "%PDF-1.7 mine, edited\n")) + " " + id +
                  ":/Plans/mine.pdf");
  EXPECT_EQ(put.status, 0) << put.err;
  EXPECT_EQ(box.Read("Plans/mine.pdf"), "theirs\n");
  const auto names = box.List("Plans");
  ASSERT_EQ(names.size(), 2u);
  const std::string copy = names[names[0] == "mine.pdf" ? 1 : 0];
  EXPECT_EQ(box.Read("Plans/" + copy), "%PDF-1.7 mine, edited\n");
  EXPECT_EQ(put.out,
            "someone else saved meanwhile, so the put went to " + id + ":/Plans/" + copy + "\n");
}

// A reply's body that sends the signal once it is partly read, and then goes on.
class SignalOnTheWay final : public http::Body {
 public:
  SignalOnTheWay(std::unique_ptr<http::Body> body, std::function<void()> signal)
      : body_(std::move(body)), signal_(std::move(signal)) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    if (read_ > 0 && signal_) std::exchange(signal_, nullptr)();
    const auto count = body_->Read(buffer);
    read_ += count.value_or(0);
    return count;
  }

 private:
  std::unique_ptr<http::Body> body_;
  std::function<void()> signal_;
  std::size_t read_ = 0;
};

void VelmoraHostTest::InterruptTheNextBoxDownload(int signal) {
  services_.Inject(
      Requests("GET", "dl.boxcloud.com/d/"),
      [this, signal](const http::Request& request, const http::Handler& serve) {
        auto reply = serve(request);
        if (reply && reply->body) {
          reply->body = std::make_unique<SignalOnTheWay>(std::move(reply->body),
                                                         [this, signal] { Interrupt(signal); });
        }
        return reply;
      },
      1);
}

// Stopped by Ctrl-C or a kill while it moves a document, a command leaves no copy of it in the
// profile, nor a part of one where it was to write, and says what became of the work.
TEST_F(VelmoraHostTest, AnInterruptedCommandLeavesNothingBehind) {
  const std::string id = AddAccount("box");
  ItemTree& box = services_.Tree("box");
  const std::string big(4 << 20, 'x');
  box.Put("Plans/big.pdf", big);
  const std::string local = Quoted(LocalFile("big.pdf", big));
  const std::string got = Quoted(folder_ / "got.pdf");

  // An editor found at the end of a PATH that takes a second to search, as one with a folder on a
  // slow share does: each of its folders but the last is a chain of winding links that leads
  // nowhere.
  const auto ran = folder_ / "ran";
  const auto editors = folder_ / "editors";
  std::filesystem::create_directories(folder_ / "links");
  for (int link = 0; link < 39; ++link) {
    std::filesystem::create_symlink("././././././././././" + std::to_string(link + 1),
                                    folder_ / "links" / std::to_string(link));
  }
  std::filesystem::create_symlink("nowhere", folder_ / "links/39");
  std::filesystem::create_directory(editors);
  cirrolink::WriteWholeFile(editors / "mark", "#!/bin/sh\necho ran >" + Quoted(ran) + "\n");
  std::filesystem::permissions(editors / "mark", std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  std::string slow_path;
  for (int folder = 0; folder < 50000; ++folder) slow_path += "0:";
  const std::string far_editor =
      "cd " + Quoted(folder_ / "links") + " && PATH=" + slow_path + Quoted(editors) + " ";

  enum Moment { kDownloading, kUploading, kStartingTheEditor };
  const struct {
    std::string arguments;
    Moment moment;
    std::string said;
  } commands[] = {
      {"get " + id + ":/Plans/big.pdf " + got, kDownloading, "nothing was written"},
      {"put " + local + " " + id + ":/Plans/new.pdf", kUploading, "may have been stored"},
      {"edit " + id + ":/Plans/big.pdf -- true", kDownloading, "nothing was saved"},
      {"edit " + id + ":/Plans/big.pdf -- sh -c 'echo signed >>\"$0\"'", kUploading,
       "the edited copy is kept at " + scratch().string()},
      {"edit " + id + ":/Plans/big.pdf -- mark", kStartingTheEditor,
       "interrupted, so nothing was saved"},
  };
  for (const int signal : {SIGINT, SIGTERM}) {
    for (const auto& command : commands) {
      SCOPED_TRACE(command.arguments + (signal == SIGINT ? " at SIGINT" : " at SIGTERM"));
      if (command.moment == kStartingTheEditor) {
        // Once the copy is whole, the editor is looked for.
        box.Put("Plans/big.pdf", big);
        std::thread user([&] {
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          while (std::chrono::steady_clock::now() < deadline) {
            std::error_code missing;
            for (const auto& made : std::filesystem::directory_iterator(scratch(), missing)) {
              if (std::filesystem::file_size(made.path() / "big.pdf", missing) == big.size()) {
                return Interrupt(signal);
              }
            }
          }
        });
        const Finished run = Shell("echo $$ >" + Quoted(folder_ / "pid") + "; " + far_editor +
                                   Command(sandbox_.folder(), command.arguments, "exec "));
        user.join();
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal) << run.status;
        EXPECT_FALSE(std::filesystem::exists(ran)) << "the editor ran";
        EXPECT_THAT(run.err, HasSubstr(command.said));
        EXPECT_THAT(
            std::vector<std::filesystem::path>(std::filesystem::directory_iterator(scratch()),
                                               std::filesystem::directory_iterator()),
            testing::IsEmpty());
        std::filesystem::remove(ran);
        box.Put("Plans/big.pdf", big);  // So that the next one has no copy in the cache.
        continue;
      }
      if (command.moment == kDownloading) {
        InterruptTheNextBoxDownload(signal);
      } else {
        services_.Inject(Requests("POST", "/content"), fault::Before([&] { Interrupt(signal); }),
                         1);
      }
      const Finished run = VelmoraHost(command.arguments);
      services_.ClearFaults();
      EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal) << run.status;
      EXPECT_THAT(TempFiles(), testing::IsEmpty());
      EXPECT_FALSE(std::filesystem::exists(folder_ / "got.pdf"));
      EXPECT_THAT(run.err, HasSubstr(command.said));
      std::filesystem::remove_all(scratch());
      std::filesystem::create_directory(scratch());
    }
  }
}

// Ctrl-C during a large save to a business drive, at its first, a middle or its last chunk, ends
// the upload session that the save opened: the drive would keep the document's name for it for
// hours, and send each later large save beside it as a conflicted copy.
TEST_F(VelmoraHostTest, AnInterruptedLargeSaveEndsItsUploadSession) {
  const std::string id = AddAccount("onedrivebusiness");
  ItemTree& drive = services_.Tree("onedrivebusiness");
  drive.Put("Large.pdf", "small");
  constexpr std::int64_t kChunk = std::int64_t{60} << 20;
  const std::string content((std::size_t{250} << 20) + 1, 'x');  // In five chunks.
  const std::string put =
      "put " + Quoted(LocalFile("large.pdf", content)) + " " + id + ":/Large.pdf";
  for (const int chunk : {0, 2, 4}) {
    SCOPED_TRACE("at chunk " + std::to_string(chunk));
    services_.Inject(
        [&](const http::Request& request) {
          const auto range = ContentRange::Parse(ValueOf(request.headers, "Content-Range"));
          return request.method == "PUT" && range && range->first == chunk * kChunk;
        },
        fault::Before([&] { Interrupt(SIGINT); }), 1);
    const Finished interrupted = VelmoraHost(put);
    services_.ClearFaults();
    EXPECT_TRUE(WIFSIGNALED(interrupted.status) && WTERMSIG(interrupted.status) == SIGINT)
        << interrupted.err;
    const Finished again = VelmoraHost(put);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "") << "it went beside the document";
    EXPECT_THAT(drive.List(), testing::ElementsAre("Large.pdf"));
    EXPECT_TRUE(drive.Read("Large.pdf") == content);
    drive.Put("Large.pdf", "small");
  }
}

// A shell that runs a command in the background, with no job control, starts it with Ctrl-C and
// SIGQUIT ignored: the terminal's Ctrl-C is not for it, and it carries on.
TEST_F(VelmoraHostTest, ASignalIgnoredAtStartStaysIgnored) {
  const std::string id = AddAccount("box");
  ItemTree& box = services_.Tree("box");
  box.MakeFolder("Plans");
  services_.Inject(Requests("POST", "/content"), fault::Before([&] {
                     Interrupt(SIGINT);
                     Interrupt(SIGQUIT);
                   }),
                   1);
  const Finished put =
      Shell(Command(sandbox_.folder(), "put " + Quoted(LocalFile("mine.pdf", "mine")) + " " + id +
                                           ":/Plans/mine.pdf") +
            " & echo $! >" + Quoted(folder_ / "pid") + "; wait $!");
  EXPECT_EQ(put.status, 0) << put.err;
  EXPECT_EQ(box.Read("Plans/mine.pdf"), "mine");

  // So with the sandbox, which a script starts in the background and stops with a kill.
  const auto folder = folder_ / "sandbox";
  std::string program = Program("cirrolink-sandbox").string();
  std::string dir = folder.string();
  std::vector<char*> argv = {const_cast<char*>("sh"),
                             const_cast<char*>("-c"),
                             const_cast<char*>("trap '' INT; exec \"$0\" --dir \"$1\""),
                             program.data(),
                             dir.data(),
                             nullptr};
  RunningSandbox sandbox;
  ASSERT_EQ(posix_spawn(&sandbox.pid, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
  for (int waited = 0; waited < 600 && !std::filesystem::exists(folder / "port"); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(sandbox.pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(std::filesystem::exists(folder / "port")) << "ended by Ctrl-C";
  EXPECT_EQ(sandbox.Stop(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "port"));
}

// A SharePoint command stopped after its check-out says that the document is still checked out,
// whether the Ctrl-C came on the way or at the question of a check-in; and no alert blames the
// network for what the Ctrl-C cut short.
TEST_F(VelmoraHostTest, AnInterruptedSharePointCommandTellsOfItsCheckOut) {
  const std::string id = AddTeamSite();
  ItemTree& tree = services_.Tree("sharepoint");
  microsoft::Drive& library = services_.Get<microsoft::Microsoft>().Library();
  const std::string plan = id + ":/plan.pdf";
  const std::string mine = Quoted(LocalFile("mine.pdf", "%PDF-1.7 mine\n"));
  const std::string sign = " -- sh -c 'echo signed >>\"$0\"'";
  const std::vector<Typed> check_out_then_stop = {{"Check Out & Open", "1\r"},
                                                  {"check in now?", "\x03"}};

  const struct {
    std::string arguments;
    const char* method;
    const char* stopped_at;  // A request, or else the question of a check-in.
    std::string said;
    const char* held;                    // Of the check-out; none is taken of a new document.
    std::optional<std::string> content;  // What the library holds afterwards.
    std::string document = "plan.pdf";
    std::string input;
  } commands[] = {
      // Its reply is lost, but the service has done it.
      {"--yes edit " + plan + sign, "POST", "/checkout",
       "cannot open " + plan + ": interrupted, so nothing was saved", "may still be",
       "%PDF-1.7 plan\n"},
      {"--yes edit " + plan + sign, "PUT", "/content", "cannot save " + plan, "stays",
       std::nullopt},
      {"--yes put " + mine + " " + plan, "PUT", "/content", "cannot put " + plan, "stays",
       std::nullopt},
      {"edit " + plan + sign, nullptr, nullptr, "interrupted after the save", "stays",
       "%PDF-1.7 plan\nsigned\n"},
      {"put " + mine + " " + plan, nullptr, nullptr, "interrupted after the save", "stays",
       "%PDF-1.7 mine\n"},
      // Stopped once the content is stored, while the title given to it is written.
      {"put " + mine + " " + id + ":/new.pdf", "PATCH", "/listItem/fields",
       "its content was stored even so", nullptr, "%PDF-1.7 mine\n", "new.pdf",
       "open 0\ntype edt1 Mine\nok\nok\n"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.arguments + " stopped at " +
                 (command.stopped_at ? command.stopped_at : "the check-in"));
    tree.Put("plan.pdf", "%PDF-1.7 plan\n");
    Finished run;
    if (command.stopped_at) {
      services_.Inject(Requests(command.method, command.stopped_at),
                       fault::Before([&] { Interrupt(SIGINT); }), 1);
      run = VelmoraHost(command.arguments, command.input);
      services_.ClearFaults();
    } else {
      run = AtTerminal(command.arguments, check_out_then_stop);
      run.err = run.out;
    }
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGINT) << run.status;
    EXPECT_THAT(run.err, HasSubstr(command.said));
    if (command.said.find("nothing was saved") == std::string::npos) {
      EXPECT_THAT(run.err, Not(HasSubstr("nothing was saved")));
    }
    EXPECT_THAT(run.err, Not(HasSubstr("network")));
    EXPECT_THAT(run.err, Not(HasSubstr("Internet")));
    if (command.held) {
      EXPECT_THAT(run.err, HasSubstr(plan + " " + command.held + " checked out to you"));
      EXPECT_NE(library.CheckedOutBy(command.document), "");
      library.CheckIn(command.document);
    } else {
      EXPECT_THAT(run.err, Not(HasSubstr("checked out")));
    }
    if (command.content) {
      EXPECT_EQ(tree.Read(command.document), *command.content);
    }
  }
}

// A dialog that waits for the user's answer is cancelled at Ctrl-C, even one that it is still
// asking when the Ctrl-C comes, held up by a terminal that takes no more for now.
TEST_F(VelmoraHostTest, CtrlCCancelsADialogThatWaits) {
  const std::string id = AddTeamSite();
  const auto input = folder_ / "stdin";
  std::filesystem::remove(input);
  ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
  const int writer = open(input.c_str(), O_RDWR);  // Keeps it open, so that reading it waits.
  ASSERT_GE(writer, 0);
  const std::string mine = Quoted(LocalFile("mine.pdf", "%PDF-1.7 mine\n"));

  for (const bool held_up : {false, true}) {
    SCOPED_TRACE(held_up ? "while it asks" : "while it waits");
    const auto err = folder_ / "stderr";
    int terminal = -1;  // The reading end of the error's pipe, once it is full.
    if (held_up) {
      std::filesystem::remove(err);
      ASSERT_EQ(mkfifo(err.c_str(), 0600), 0);
      terminal = open(err.c_str(), O_RDWR | O_NONBLOCK);
      ASSERT_GE(terminal, 0);
      const std::string block(4096, '.');
      while (write(terminal, block.data(), block.size()) > 0) {
      }
    }
    std::string said;
    const auto drain = [&] {
      char block[4096];
      for (ssize_t count; (count = read(terminal, block, sizeof block)) > 0;) {
        said.append(block, count);
      }
    };

    std::atomic<bool> finished = false;
    std::thread user([&] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      const auto wait_until = [&](const std::function<bool()>& done) {
        while (!done() && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
      };
      wait_until([&] {
        if (held_up) {
          // Blocked in writing to it. The pid may still be that of a command before it.
          std::string pid, waits_in;
          std::ifstream(folder_ / "pid") >> pid;
          std::ifstream("/proc/" + pid + "/wchan") >> waits_in;
          return waits_in.find("pipe_write") != std::string::npos;
        }
        return cirrolink::ReadWholeFile(err).find("> ") != std::string::npos;
      });
      Interrupt(SIGINT);
      if (held_up) {
        wait_until([&] {
          drain();
          return finished.load();
        });
      }
      // An answer after all, should the interruption go unheard.
      wait_until([&] { return finished.load(); });
      if (!finished) {
        ASSERT_EQ(write(writer, "cancel\n", 7), 7);
      }
    });
    const auto started = std::chrono::steady_clock::now();
    const Finished put = VelmoraHost("put " + mine + " " + id + ":/mine.pdf");
    const auto took = std::chrono::steady_clock::now() - started;
    finished = true;
    user.join();
    if (held_up) {
      drain();
      close(terminal);
    }

    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(WIFSIGNALED(put.status) && WTERMSIG(put.status) == SIGINT) << put.status;
    EXPECT_THAT(held_up ? said : put.err, HasSubstr("interrupted, so nothing was saved"));
    EXPECT_EQ(services_.Tree("sharepoint").Read("mine.pdf"), std::nullopt);
    EXPECT_THAT(TempFiles(), testing::IsEmpty());
  }
  close(writer);
}

// Ctrl-C in the editor is the editor's: one that carries on is saved as usual.
TEST_F(VelmoraHostTest, CtrlCInTheEditorIsTheEditors) {
  const std::string id = AddAccount("box");
  ItemTree& box = services_.Tree("box");
  box.Put("Plans/mine.pdf", "%PDF-1.7 mine\n");
  const Finished edited =
      VelmoraHost("edit " + id +
                  ":/Plans/mine.pdf -- sh -c 'trap \"\" INT; kill -INT $PPID; sleep 0.5; "
                  "echo signed >>\"$0\"'");
  EXPECT_EQ(edited.status, 0) << edited.err;
  EXPECT_EQ(box.Read("Plans/mine.pdf"), "%PDF-1.7 mine\nsigned\n");
}

// What a gone process left in the profile's temporary folder goes at the next start, but nothing
// that a live one is using.
TEST_F(VelmoraHostTest, AStartSweepsWhatAGoneProcessLeft) {
  const std::string id = AddAccount("box");
  services_.Tree("box").Put("Plans/mine.pdf", "%PDF-1.7 mine\n");
  const auto temp = folder_ / "home/temp";
  cirrolink::WriteWholeFile(temp / "left-by-a-crash", "half a document");

  // The editor makes a file as the running velmora-host would, and starts another one.
  const auto editor = LocalFile(
      "start-another", "#!/bin/sh\nset -e\ntouch " + Quoted(temp / "in-use") + "\n" +
                           Quoted(Program("velmora-host")) + " --home " + Quoted(folder_ / "home") +
                           " accounts >/dev/null\ntest -e " + Quoted(temp / "in-use") + "\n");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  const Finished edited = VelmoraHost("edit " + id + ":/Plans/mine.pdf -- " + Quoted(editor));
  EXPECT_EQ(edited.status, 0) << edited.err;
  EXPECT_FALSE(std::filesystem::exists(temp / "left-by-a-crash"));

  EXPECT_EQ(VelmoraHost("accounts").status, 0);
  EXPECT_THAT(TempFiles(), testing::IsEmpty());
}

// What comes from `fd` until its writer closes it, or for at most five seconds.
std::string ReadUntilClosed(int fd) {
  std::string read;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready = {.fd = fd, .events = POLLIN};
    if (poll(&ready, 1, 50) <= 0) continue;
    char block[4096];
    const ssize_t count = ::read(fd, block, sizeof block);
    if (count > 0) {
      read.append(block, count);
    } else if (!read.empty() || (count < 0 && errno != EAGAIN)) {
      break;
    }
  }
  close(fd);
  return read;
}

// A get writes into the user's file as `cp` would: the file keeps what it is, its mode, and where
// it leads; only its content changes.
TEST_F(VelmoraHostTest, AGetWritesIntoTheUsersFileAsItIs) {
  const std::string id = AddAccount("box");
  const std::string content = "%PDF-1.7 the service's";  // No line break for a terminal to add to.
  services_.Tree("box").Put("Plans/plan.pdf", content);
  namespace fs = std::filesystem;
  std::pair<uid_t, gid_t> their_owner;

  const struct {
    std::string target;
    std::function<std::string()> prepare;  // Gives the file to name, as the shell reads it.
    std::function<void(const Finished&)> check;
  } cases[] = {
      {"a file that only its owner may read",
       [&] {
         const auto file = LocalFile("mine.pdf", "mine");
         fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
         return Quoted(file);
       },
       [&](const Finished& got) {
         EXPECT_EQ(got.out, "");
         EXPECT_EQ(cirrolink::ReadWholeFile(folder_ / "mine.pdf"), content);
         EXPECT_EQ(fs::status(folder_ / "mine.pdf").permissions(),
                   fs::perms::owner_read | fs::perms::owner_write);
       }},
      // Given to someone else where that can be done, as a superuser can.
      {"a file of another user's",
       [&] {
         const auto file = LocalFile("theirs.pdf", "theirs");
         [[maybe_unused]] const int given = chown(file.c_str(), 65534, 65534);
         struct stat owner;
         EXPECT_EQ(stat(file.c_str(), &owner), 0);
         their_owner = {owner.st_uid, owner.st_gid};
         return Quoted(file);
       },
       [&](const Finished&) {
         EXPECT_EQ(cirrolink::ReadWholeFile(folder_ / "theirs.pdf"), content);
         struct stat owner;
         EXPECT_EQ(stat((folder_ / "theirs.pdf").c_str(), &owner), 0);
         EXPECT_EQ(std::pair(owner.st_uid, owner.st_gid), their_owner);
       }},
      {"a link to a file in another folder",
       [&] {
         fs::create_directory(folder_ / "elsewhere");
         const auto file = LocalFile("elsewhere/real.pdf", "mine");
         fs::permissions(file,
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         fs::create_symlink(file, folder_ / "link.pdf");
         return Quoted(folder_ / "link.pdf");
       },
       [&](const Finished& got) {
         EXPECT_EQ(got.out, "");
         EXPECT_TRUE(fs::is_symlink(folder_ / "link.pdf"));
         EXPECT_EQ(cirrolink::ReadWholeFile(folder_ / "elsewhere/real.pdf"), content);
         EXPECT_EQ(fs::status(folder_ / "elsewhere/real.pdf").permissions(),
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "elsewhere"), {}), 1);
       }},
      {"a link to /dev/null",
       [&] {
         fs::create_symlink("/dev/null", folder_ / "null");
         return Quoted(folder_ / "null");
       },
       [&](const Finished& got) {
         EXPECT_EQ(got.out, "");
         EXPECT_TRUE(fs::is_symlink(folder_ / "null"));
         EXPECT_TRUE(fs::is_character_file("/dev/null"));
       }},
      {"a link to /dev/stdout, which is a pipe",
       [&] {
         fs::create_symlink("/dev/stdout", folder_ / "stdout");
         return Quoted(folder_ / "stdout");
       },
       [&](const Finished& got) {
         EXPECT_EQ(got.out, content);
         EXPECT_TRUE(fs::is_symlink(folder_ / "stdout"));
       }},
      // Through a link of its own, so that a get that renamed its way in would change only that.
      {"a link to /dev/stdout, which is a file that has another name too",
       [&] {
         const auto file = LocalFile("out.pdf", "mine");
         fs::create_hard_link(file, folder_ / "out-too.pdf");
         fs::create_symlink("/dev/stdout", folder_ / "stdout-file");
         return Quoted(folder_ / "stdout-file") + " >" + Quoted(file);
       },
       [&](const Finished&) {
         EXPECT_EQ(cirrolink::ReadWholeFile(folder_ / "out-too.pdf"), content);
       }},
  };
  for (const auto& target : cases) {
    SCOPED_TRACE(target.target);
    const Finished got = VelmoraHost("get " + id + ":/Plans/plan.pdf " + target.prepare());
    EXPECT_EQ(got.status, 0) << got.err;
    target.check(got);
  }

  // What reads a pipe or a terminal gets the document through it, and the pipe stays a pipe.
  const auto pipe = folder_ / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const std::string terminal_name = ptsname(terminal);
  const int kept_open = open(terminal_name.c_str(), O_RDWR | O_NOCTTY);  // So that it lasts.
  ASSERT_GE(kept_open, 0);
  for (const auto& [target, reader] : {std::pair{pipe, open(pipe.c_str(), O_RDONLY | O_NONBLOCK)},
                                       std::pair{fs::path(terminal_name), terminal}}) {
    SCOPED_TRACE(target.string());
    ASSERT_GE(reader, 0);
    auto read = std::async(std::launch::async, ReadUntilClosed, reader);
    const Finished got = VelmoraHost("get " + id + ":/Plans/plan.pdf " + Quoted(target));
    EXPECT_EQ(got.status, 0) << got.err;
    if (target == pipe) {
      EXPECT_TRUE(fs::is_fifo(pipe));
    } else {
      close(kept_open);
    }  // The reader sees the end once both have closed it.
    EXPECT_EQ(read.get(), content);
  }
}

// A file that the user may not write is refused, as `cp` refuses it, and stays as it was.
TEST_F(VelmoraHostTest, AGetIntoAFileThatTheUserMayNotWriteIsRefused) {
  const std::string id = AddAccount("box");
  services_.Tree("box").Put("Plans/plan.pdf", "%PDF-1.7 the service's");
  const auto file = LocalFile("read-only.pdf", "mine");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);

  // A superuser may write any file, unless it gives that up.
  const std::string as_user = geteuid() == 0 ? "setpriv --bounding-set=-dac_override " : "";
  const Finished got = Shell(as_user + Quoted(Program("velmora-host")) + " --home " +
                             Quoted(folder_ / "home") + " --sandbox " + Quoted(sandbox_.folder()) +
                             " get " + id + ":/Plans/plan.pdf " + Quoted(file));
  EXPECT_NE(got.status, 0);
  EXPECT_THAT(got.err, testing::MatchesRegex("velmora-host: [^\n]*\n"));
  EXPECT_THAT(got.err, HasSubstr("Permission denied"));
  EXPECT_THAT(got.err, HasSubstr(file.string()));
  EXPECT_EQ(cirrolink::ReadWholeFile(file), "mine");
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read);
}

// A local copy that an operation hands out is the caller's until it gives it back: a later start
// sweeps the profile's temporary folder, but leaves the copy alone.
TEST_F(VelmoraHostTest, AHandedOutCopyStaysUntilItIsReleased) {
  const std::string id = AddAccount("box");
  services_.Tree("box").Put("Plans/plan.pdf", "%PDF-1.7 plan\n");
  const Finished acquired =
      VelmoraHost("op acquireLocalCopyFromPathName " + id + ":/Plans/plan.pdf");
  ASSERT_EQ(acquired.status, 0) << acquired.err;
  const std::string prefix = "localFileQBPathName=";
  ASSERT_THAT(acquired.out, testing::StartsWith(prefix));
  const std::filesystem::path copy =
      acquired.out.substr(prefix.size(), acquired.out.find('\n') - prefix.size());
  EXPECT_EQ(cirrolink::ReadWholeFile(copy), "%PDF-1.7 plan\n");
  cirrolink::WriteWholeFile(copy, "%PDF-1.7 plan, annotated\n");

  EXPECT_EQ(VelmoraHost("accounts").status, 0);
  EXPECT_EQ(cirrolink::ReadWholeFile(copy), "%PDF-1.7 plan, annotated\n");

  const Finished released =
      VelmoraHost("op releaseLocalCopyOfPathName localFileQBPathName=path:" + Quoted(copy));
  EXPECT_EQ(released.status, 0) << released.err;
  EXPECT_FALSE(std::filesystem::exists(copy));

  // Only a copy that was handed out can be given back: nothing else is removed as one.
  const auto mine = LocalFile("mine.pdf", "mine");
  const Finished refused =
      VelmoraHost("op releaseLocalCopyOfPathName localFileQBPathName=path:" + Quoted(mine));
  EXPECT_NE(refused.status, 0);
  EXPECT_THAT(refused.err, testing::MatchesRegex("velmora-host: [^\n]*\n"));
  EXPECT_EQ(cirrolink::ReadWholeFile(mine), "mine");
}

// On a file system that keeps no locks nobody can tell whether another velmora-host runs on the
// profile: the commands work, and nothing is swept. A sandbox cannot tell whether another one
// serves its folder, and refuses to run, saying why.
TEST_F(VelmoraHostTest, WithoutLocksTheCommandsStillRun) {
  const std::string id = AddAccount("box");
  services_.Tree("box").Put("Plans/plan.pdf", "%PDF-1.7 plan\n");
  const auto left = folder_ / "home/temp/left-by-a-crash";
  cirrolink::WriteWholeFile(left, "half a document");
  const std::string without_locks =
      "LD_PRELOAD=" CIRROLINK_NO_LOCKS_LIBRARY " ASAN_OPTIONS=verify_asan_link_order=0 ";

  const struct {
    std::string arguments;
    std::string out;
  } commands[] = {
      {"accounts", "box\t" + id + "\tBox (Personal)\n"},
      {"ls " + id + ":/Plans", "plan.pdf\n"},
      {"put " + Quoted(LocalFile("mine.pdf", "mine")) + " " + id + ":/Plans/mine.pdf", ""},
      {"edit " + id + ":/Plans/mine.pdf -- sh -c 'echo signed >>\"$0\"'", ""},
  };
  for (const auto& command : commands) {
    const Finished run = Shell(without_locks + Command(sandbox_.folder(), command.arguments));
    EXPECT_EQ(run.status, 0) << command.arguments << ": " << run.err;
    EXPECT_EQ(run.out, command.out) << command.arguments;
  }
  EXPECT_EQ(services_.Tree("box").Read("Plans/mine.pdf"), "minesigned\n");
  EXPECT_TRUE(std::filesystem::exists(left));

  const Finished sandbox =
      Shell(without_locks + "timeout 5 " + Quoted(Program("cirrolink-sandbox")) + " --dir " +
            Quoted(folder_ / "sandbox"));
  EXPECT_EQ(WEXITSTATUS(sandbox.status), 1) << "it did not stop by itself";
  EXPECT_THAT(sandbox.err, testing::MatchesRegex("cirrolink-sandbox: cannot lock [^\n]*\n"));
  EXPECT_THAT(sandbox.err, Not(HasSubstr("another")));
}

// Messages that a new user meets first.
TEST_F(VelmoraHostTest, TheMessagesLeadTheUserRight) {
  // Each operation with the parameters that it needs beyond ACCOUNT:/PATH.
  const Finished help = VelmoraHost("op --help");
  EXPECT_EQ(help.status, 0);
  for (const char* usage :
       {"opGetSourceConnector", "isFilenameValid filename=", "PurgeConnectorCache connectorKey=",
        "opGetSSOLinkUrl sourceConnector=", "getDocumentMimeType connectorKey=",
        "releaseLocalCopyOfPathName localFileQBPathName=", "putSharedReviewFile filePath="}) {
    EXPECT_THAT(help.out, HasSubstr(usage));
  }

  const auto nowhere = folder_ / "no-sandbox";
  for (const char* command : {"info", "accounts"}) {
    const Finished run = VelmoraHostOf(nowhere, command);
    EXPECT_EQ(run.status, 0) << command << ": " << run.err;
  }

  const std::string id = AddAccount("box");
  services_.Tree("box").MakeFolder("Plans");
  const std::string mine = Quoted(LocalFile("mine.pdf", "%PDF-1.7 mine\n"));
  for (const std::string& arguments :
       {"put " + mine + " " + id + ":/Plans", "edit " + id + ":/Plans -- true"}) {
    const Finished run = VelmoraHost(arguments);
    EXPECT_NE(run.status, 0) << arguments;
    EXPECT_THAT(run.err, testing::EndsWith(id + ":/Plans: it is a folder\n")) << arguments;
  }

  // What a line says of a document is what became of it: a reply lost on the way leaves the
  // content perhaps stored, but only the content's; a copy that the editor took away is not kept.
  const Fault lost = [](const http::Request& request, const http::Handler& serve) {
    serve(request);
    return std::optional<http::Reply>();
  };
  // Signed in again, with tokens so short-lived that each request refreshes its token first.
  services_.OAuth("box").SetTokenLifetime(std::chrono::seconds(120));
  ASSERT_EQ(AddAccount("box"), id);
  ASSERT_EQ(VelmoraHost("put " + mine + " " + id + ":/Plans/mine.pdf").status, 0);
  const auto fifo = folder_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::function<void()> fault;
    std::string line;  // For a shell.
    std::string said;
    std::vector<std::string> not_said;
  } commands[] = {
      // The upload arrives and is stored, but its reply is lost on the way.
      {[&] { services_.Inject(Requests("POST", "/content"), lost); },
       Command(sandbox_.folder(), "put " + mine + " " + id + ":/Plans/lost.pdf"),
       "may have been stored even so: see velmora-host ls " + id + ":/Plans",
       {}},
      {nullptr,
       Command(sandbox_.folder(), "edit " + id + ":/Plans/mine.pdf -- rm"),
       "rm removed the copy, so nothing was saved",
       {"not found", "kept"}},
      {nullptr,
       Command(sandbox_.folder(), "edit " + id + ":/Plans/mine.pdf -- sh -c 'rm \"$0\"; exit 1'"),
       "sh removed the copy, so nothing was saved",
       {"not found", "kept"}},
      // The pipe comes in place of the standard input that the shell gives the group.
      {nullptr,
       "echo mine | { " + Command(sandbox_.folder(), "put /dev/stdin " + id + ":/Plans/in.pdf") +
           " 0<&3 3<&-; } 3<&0",
       "cannot put /dev/stdin: it is not a file",
       {"no such file"}},
      {nullptr,
       Command(sandbox_.folder(), "put " + Quoted(fifo) + " " + id + ":/Plans/in.pdf"),
       "cannot put " + fifo.string() + ": it is not a file",
       {"no such file"}},
      // Only the refresh of the token is lost; the upload is refused outright.
      {[&] {
         services_.Inject(Requests("POST", "/oauth2/token"), lost, 1);
         services_.Inject(Requests("POST", "/content"), fault::Status(403));
       },
       Command(sandbox_.folder(), "put " + mine + " " + id + ":/Plans/refused.pdf"),
       "cannot put " + id + ":/Plans/refused.pdf",
       {"stored"}},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.line);
    if (command.fault) command.fault();
    const Finished run = Shell(command.line);
    services_.ClearFaults();
    EXPECT_NE(run.status, 0);
    EXPECT_THAT(run.err, testing::MatchesRegex("velmora-host: [^\n]*\n"));
    EXPECT_THAT(run.err, HasSubstr(command.said));
    for (const std::string& wrong : command.not_said) EXPECT_THAT(run.err, Not(HasSubstr(wrong)));
  }
  EXPECT_THAT(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(scratch()),
                                                 std::filesystem::directory_iterator()),
              testing::IsEmpty());
}

}  // namespace
}  // namespace standin
