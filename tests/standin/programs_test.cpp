// velmora-host as a user runs it, against the stand-in services behind real TLS.

#include <gmock/gmock.h>

#include <cstdio>

#include "standin/services/services.h"
#include "tests/support/built_module.h"
#include "tests/support/tls_sandbox.h"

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

class VelmoraHostTest : public testing::Test {
 protected:
  // With a home of its own, the sandbox, and no terminal.
  Finished VelmoraHost(const std::string& arguments) {
    const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
    const auto err = folder_ / "stderr";
    const std::string command =
        quoted(cirrolink::BuiltModuleFile().replace_filename("velmora-host")) + " --home " +
        quoted(folder_ / "home") + " --sandbox " + quoted(sandbox_.folder()) + " " + arguments +
        " 2>" + quoted(err) + " </dev/null";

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

}  // namespace
}  // namespace standin
