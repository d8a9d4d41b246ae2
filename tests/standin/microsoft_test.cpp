/*
 * Exercises a simulated Microsoft cloud through HTTP requests: sign-in, Graph and the older drive
 * APIs, listings, uploads, check-outs and list columns. The fixture puts a.pdf with the content
 * "first" into the "Contracts" library and signs in a work user. Tests send requests with token_,
 * and reach past HTTP into tree_, library_ or microsoft_ to stage what other people or the service
 * would do. They then check both the status and what the tree holds, since a refused request must
 * leave it as it was. Steps within a test build on each other, so their order matters.
 */
#include "standin/services/microsoft/microsoft.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "standin/http/sandbox_clients.h"
#include "standin/services/faults.h"
#include "standin/services/json.h"
#include "tests/standin/services_fixture.h"

namespace standin::microsoft {
namespace {

using testing::ElementsAre;

const std::string kGraph = "https://graph.microsoft.com/v1.0";
const std::string kV2 = "https://login.microsoftonline.com/common/oauth2/v2.0/";
const std::string kV1 = "https://login.microsoftonline.com/common/oauth2/";
const std::string kMyDrive =
    "https://example-my.sharepoint.com/personal/alex_example_com/_api/v2.0/me/drive";
const http::Headers kJson = {{"Content-Type", "application/json"}};

Json Parsed(const Answer& answer) { return Json::parse(answer.body.value()); }

// The address is base64url without padding: ResolvesAddressesStrictly adds a "=" and gets 400.
std::string SharingUrl(const std::string& url) {
  return kGraph + "/shares/u!" + http::Base64Url(url) + "/driveItem";
}

class MicrosoftTest : public ServicesFixture {
 protected:
  MicrosoftTest() { SignInAs(kWorkUser); }

  // Takes a token straight from the issuer, without the redirects that SignIn goes through.
  // Calling it again switches the user for the requests that follow.
  void SignInAs(const User& user) {
    const Grant grant = {.user = user, .scope = "Sites.ReadWrite.All", .resource = kGraphResource};
    token_ = services_.OAuth("sharepoint").Issue(grant).access_token;
  }

  // The addresses are `prefix`, "authorize" or "token", and `suffix`.
  Json SignIn(const std::string& prefix, const std::string& suffix, http::Form form) {
    // Neither insert nor merge replaces a key that the form already has, so the caller's values
    // stand. The merge adds the code from the redirect's query, and the same form then goes to the
    // token address.
    form.insert({{"redirect_uri", sandbox::kRedirectRelay.value}, {"response_type", "code"}});
    const Answer redirect =
        Send("GET", prefix + "authorize" + suffix + "?" + http::EncodeForm(form));
    form.merge(*http::DecodeForm(http::Url::Parse(redirect.headers.at("Location"))->query));
    form["grant_type"] = "authorization_code";
    return AskForToken(prefix + "token" + suffix, form);
  }

  Json AskForToken(const std::string& url, const http::Form& form) {
    Json reply = Parsed(Send("POST", url, http::EncodeForm(form),
                             {{"Content-Type", "application/x-www-form-urlencoded"}}));
    // A refusal has no access_token, so it empties token_ and the former sign-in is lost.
    token_ = reply.value("access_token", "");
    return reply;
  }

  // Of every page.
  std::vector<std::string> Names(const std::string& url) {
    std::vector<std::string> names;
    for (std::string next = url; !next.empty();) {
      const Json page = Parsed(Get(next));
      // A page with an "id" is an item with its children expanded, and names its list and its next
      // link differently from a plain listing. This is decided anew for each page, so a chain of
      // links may mix both.
      const bool is_item = page.contains("id");
      for (const Json& each : page.at(is_item ? "children" : "value"))
        names.push_back(each["name"]);
      next = page.value(is_item ? "children@odata.nextLink" : "@odata.nextLink", "");
    }
    return names;
  }

  Microsoft& microsoft_ = services_.Get<Microsoft>();
  // The members from here on use those above them in their initializers, so their order must stay.
  // They are set before the constructor's body signs in.
  Drive& library_ = microsoft_.Library("Contracts");
  ItemTree& tree_ = library_.tree();
  const std::string drive_ = kGraph + "/drives/" + library_.id();
  // The id outlives new content and moves, so file_ still finds the file after tree_.Put("a.pdf",
  // ...) or a rename.
  const std::string file_ = drive_ + "/items/" + tree_.Put("a.pdf", "first").id;
};

TEST_F(MicrosoftTest, ATokenIsGoodOnlyForItsResourceAndScopes) {
  const std::string client = sandbox::kBusinessV1ClientId.value;
  const Json first =
      SignIn(kV1, "", {{"client_id", client}, {"resource", "https://graph.microsoft.com/"}});
  const std::string site = Parsed(Get(kGraph + "/me/drive/sharepointids/siteurl"))["value"];
  EXPECT_EQ(site + "/_api/v2.0/me/drive", kMyDrive);
  // 401 means a token for another resource, here Graph instead of the site. The 403 below means
  // the right resource but too small a scope.
  EXPECT_EQ(Get(kMyDrive + "/items/root").status, 401);
  const std::string shared = SharingUrl(library_.WebUrl("a.pdf")) + "/permissions";
  EXPECT_EQ(Get(shared).status, 403);

  // One refresh token serves for a second resource. The new access token then works on the site
  // and no longer on Graph.
  AskForToken(kV1 + "token", {{"client_id", client},
                              {"grant_type", "refresh_token"},
                              {"refresh_token", first["refresh_token"]},
                              {"resource", kMySiteResource}});
  EXPECT_EQ(Get(kMyDrive + "/items/root").status, 200);
  EXPECT_EQ(Get(kGraph + "/me").status, 401);

  const Json second = SignIn(
      kV2, "", {{"client_id", sandbox::kBusinessClientId.value}, {"scope", "Files.Read.All"}});
  // The scope did not ask for offline_access.
  EXPECT_FALSE(second.contains("refresh_token"));
  EXPECT_EQ(Get(shared).status, 200);
  // Files.Read.All is enough to read the permissions above, but not to write.
  EXPECT_EQ(Send("PUT", file_ + "/content", "x").status, 403);
}

TEST_F(MicrosoftTest, TheLegacyClientReachesThePersonalDriveThroughTheLegacyApiAlone) {
  services_.Tree("onedrive").Put("mine.pdf", "");
  const http::Form form = {{"client_id", sandbox::kOneDriveLegacyClientId.value},
                           {"scope", "onedrive.readwrite wl.emails"}};
  // The v2.0 address refuses this client outright, so the sign-in has to go through
  // login.live.com, where the parts join to "oauth20_authorize.srf" and "oauth20_token.srf".
  EXPECT_EQ(AskForToken(kV2 + "token", form)["error"], "unauthorized_client");
  SignIn("https://login.live.com/oauth20_", ".srf", form);
  EXPECT_EQ(Parsed(Get("https://apis.live.net/v5.0/me"))["emails"]["account"], kPersonalUser.email);
  EXPECT_THAT(Names("https://api.onedrive.com/v1.0/drive/items/root/children"),
              ElementsAre("mine.pdf"));
  EXPECT_EQ(Get(kGraph + "/me/drive/items/root").status, 401);
}

TEST_F(MicrosoftTest, APersonalAccountHasNoMailButItsPrincipalName) {
  // Json() is null, so the personal account must state a null mail, while userPrincipalName holds
  // the address for both.
  for (const auto& [storage, user, mail] :
       {std::tuple("onedrive", kPersonalUser, Json()),
        std::tuple("sharepoint", kWorkUser, Json(kWorkUser.email))}) {
    const Grant grant = {.user = user, .scope = "User.Read", .resource = kGraphResource};
    token_ = services_.OAuth(storage).Issue(grant).access_token;
    const Json me = Parsed(Get(kGraph + "/me"));
    EXPECT_EQ(me["mail"], mail) << storage;
    EXPECT_EQ(me["userPrincipalName"], user.email) << storage;
  }
}

// A business drive opens in a browser on its tenant's "-my" host.
TEST_F(MicrosoftTest, DescribesTheUsersDriveWithWhereItOpens) {
  const Answer answer = Get(kGraph + "/me/drive");
  ASSERT_EQ(answer.status, 200) << answer.body.value_or("");
  const Json drive = Parsed(answer);
  EXPECT_EQ(drive["driveType"], "business");
  EXPECT_EQ(drive["webUrl"],
            "https://example-my.sharepoint.com/personal/alex_example_com/Documents");
  // The root's parent reference names the same drive, so a client can take the id from either.
  EXPECT_EQ(drive["id"], Parsed(Get(kGraph + "/me/drive/root"))["parentReference"]["driveId"]);
}

TEST_F(MicrosoftTest, CanStateASizeThatIsNotTheContents) {
  // A second file with the same content gives the hash to expect, without writing it out here.
  const std::string same = drive_ + "/items/" + tree_.Put("same.pdf", "first").id;
  // The stated size sticks to the file: 4096 is reported for the 5 bytes of "first", and still
  // after new content is put.
  library_.StateSize("a.pdf", 4096);
  EXPECT_EQ(Parsed(Get(file_))["size"], 4096);
  EXPECT_EQ(Parsed(Get(drive_ + "/root/children"))["value"][0]["size"], 4096);
  EXPECT_EQ(Get(file_ + "/content").body, "first");
  EXPECT_EQ(Parsed(Get(file_))["file"]["hashes"], Parsed(Get(same))["file"]["hashes"])
      << "the hash is the content's";

  tree_.Put("a.pdf", "second version");
  EXPECT_EQ(Parsed(Get(file_))["size"], 4096) << "whatever the content";
  EXPECT_EQ(Get(file_ + "/content").body, "second version");
}

TEST_F(MicrosoftTest, PagesAndOrdersItsListings) {
  tree_.Put("c/é 😀.pdf", "");
  tree_.Put("B.pdf", "");
  services_.SetPageSize(1);
  // The default order is that of creation, as "c" came into being before B.pdf. A page size of 1
  // makes Names follow a link after each name.
  EXPECT_THAT(Names(drive_ + "/root?$expand=children"), ElementsAre("a.pdf", "c", "B.pdf"));
  // Sorting by name ignores case. By bytes, "B.pdf" would come last, after "a.pdf".
  EXPECT_THAT(Names(drive_ + "/root/children?$orderby=name%20desc"),
              ElementsAre("c", "B.pdf", "a.pdf"));
  EXPECT_THAT(*Get(drive_ + "/root:/C:/children").body,
              testing::HasSubstr(R"("\u00e9 \ud83d\ude00.pdf")"));

  const std::string site = Parsed(Get(kGraph + "/sites/example.sharepoint.com:/sites/team"))["id"];
  EXPECT_THAT(Names(kGraph + "/sites/" + site + "/drives"),
              ElementsAre("Shared Documents", "Contracts"));
}

// As Graph pages them: the links of children listed by path drop the path, and children expanded
// without "$" come without a link to the rest.
TEST_F(MicrosoftTest, PagesListingsAsGraphDoes) {
  tree_.Put("c/d.pdf", "");
  tree_.Put("c/e.pdf", "");
  tree_.Put("B.pdf", "");
  services_.SetPageSize(1);
  const std::string folder = drive_ + "/items/" + tree_.At("c").id;
  // The first page gives d.pdf from "c", but its link has lost the path and goes on in the root
  // after one item. The root holds a.pdf, c and B.pdf, so c and B.pdf follow, and e.pdf is never
  // seen. By the folder's id the listing is complete.
  EXPECT_THAT(Names(drive_ + "/root:/c:/children"), ElementsAre("d.pdf", "c", "B.pdf"));
  EXPECT_THAT(Names(folder + "/children"), ElementsAre("d.pdf", "e.pdf"));
  // A caller that keeps the path and passes the token itself gets the right second page. The
  // token's own "=" and "&" are escaped so that they stay within its value.
  EXPECT_THAT(Names(drive_ + "/root:/c:/children?$skiptoken=Paged%3DTRUE%26p_ID%3D1"),
              ElementsAre("e.pdf"));

  // Only the first page comes back, with nothing to tell that more children exist.
  EXPECT_THAT(Names(drive_ + "/root?expand=children"), ElementsAre("a.pdf"));
  EXPECT_THAT(Names(folder + "?$expand=children"), ElementsAre("d.pdf", "e.pdf"));
}

// quickXorHash on every drive, though business ones state no hash of an empty file; an upper-case
// SHA-256 too on personal ones, which no longer state a SHA-1.
TEST_F(MicrosoftTest, StatesTheHashesOfAFileAsEachKindOfDriveDoes) {
  constexpr char kQuickXor[] = "ZkiDHOZABwAAAAAABQAAAAAAAAA=";  // Of "first".
  // Comparing the whole object also shows that a business drive states no other hash.
  EXPECT_EQ(Parsed(Get(file_))["file"]["hashes"], Json({{"quickXorHash", kQuickXor}}));
  tree_.Put("empty.pdf", "");
  // The object is there but empty, so a reader must not count on a hash being in it.
  EXPECT_EQ(Parsed(Get(drive_ + "/root:/empty.pdf"))["file"]["hashes"], Json::object());
  tree_.MakeFolder("docs");
  // Reading a missing key of this temporary gives null, so the check fails if the facet is absent.
  EXPECT_FALSE(Parsed(Get(drive_ + "/root:/docs"))["folder"].is_null());
  EXPECT_FALSE(Parsed(Get(drive_ + "/root:/docs")).contains("file"));

  ItemTree& personal = services_.Tree("onedrive");
  personal.Put("mine.pdf", "first");
  personal.Put("empty.pdf", "");
  // From here "/me" means the personal account, whose drive is the other tree.
  token_ =
      services_.OAuth("onedrive")
          .Issue({.user = kPersonalUser, .scope = "Files.ReadWrite", .resource = kGraphResource})
          .access_token;
  const auto hashes = [&](const std::string& name) {
    return Parsed(Get(kGraph + "/me/drive/root:/" + name))["file"]["hashes"];
  };
  EXPECT_EQ(
      hashes("mine.pdf"),
      Json({{"quickXorHash", kQuickXor},
            {"sha256Hash", "A7937B64B8CAA58F03721BB6BACF5C78CB235FEBE0E70B1B84CD99541461A08E"}}));
  EXPECT_EQ(hashes("empty.pdf")["quickXorHash"], "AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  // A new version has hashes of its own.
  personal.Put("mine.pdf", "12345");
  EXPECT_EQ(hashes("mine.pdf")["sha256Hash"],
            "5994471ABB01112AFCC18159F6CC74B4F511B99806DA59B3CAF5A9C173CACFC5");
}

TEST_F(MicrosoftTest, ResolvesAddressesStrictly) {
  tree_.MakeFolder("My Folder/C++");
  const std::string site = kGraph + "/sites/" + library_.info().site_id;
  // Paths are decoded once: "%2F" still separates folders, but "%2520" becomes a literal "%20" and
  // finds nothing. A library below a site is not itself a site, and a drive's id is not an item's.
  // Sharing addresses ignore case and a closing slash, and may hold plain spaces. Well-formed
  // addresses of absent things give 404, while an unknown sort column, an empty id or a padded
  // sharing address gives 400.
  const std::pair<std::string, int> kCases[] = {
      {kGraph + "/sites/example.sharepoint.com:", 200},
      {kGraph + "/sites/example.sharepoint.com:/sites/Team/Contracts", 404},
      {site + "/drives/" + library_.id() + "/root:/My%20Folder%2FC%2B%2B", 200},
      {site + "/lists/" + library_.list_id() + "/columns", 200},
      {drive_ + "/root:/My%2520Folder", 404},
      {drive_ + "/items/" + library_.id(), 404},
      {drive_ + "/root/children?$orderby=colour", 400},
      {kGraph + "/drives//items/root", 400},
      {SharingUrl(std::string(kTeamSiteUrl) + "/Contracts"), 200},
      {SharingUrl(std::string(kTeamSiteUrl) + "/contracts/My Folder/C++/"), 200},
      {SharingUrl(library_.WebUrl("b.pdf")), 404},
      {kGraph + "/shares/u!" + http::Base64Url(library_.WebUrl("a.pdf")) + "=/driveItem", 400},
  };
  for (const auto& [url, status] : kCases) EXPECT_EQ(Get(url).status, status) << url;
}

TEST_F(MicrosoftTest, RefusesAnUploadThatItMustNotStore) {
  // The tag is taken before the content changes, so it no longer matches in the two requests
  // below.
  const std::string stale = Parsed(Get(file_))["cTag"];
  tree_.Put("a.pdf", "theirs");
  EXPECT_EQ(Send("PUT", file_ + "/content", "x", {{"If-match", stale}}).status, 412);
  EXPECT_EQ(Send("POST", file_ + "/createUploadSession", "", {{"If-match", stale}}).status, 412);
  // An escaped slash is refused in the name of an upload, though it resolves when addressing an
  // existing folder.
  EXPECT_EQ(Send("PUT", drive_ + "/items/root:/a%2Fb.pdf:/content", "x").status, 400);
  // 262144001 is 250 * 1024 * 1024 + 1. The announced length alone decides, as the body here is
  // empty.
  EXPECT_EQ(Send("PUT", file_ + "/content", "", {{"Content-Length", "262144001"}}).status, 413);
  // "theirs" fills the 6 bytes exactly, so 7 bytes cannot replace it, while the 4 of "mine" below
  // can.
  tree_.SetQuota(6);
  EXPECT_EQ(Send("PUT", file_ + "/content", "1234567").status, 507);
  EXPECT_EQ(tree_.Read("a.pdf"), "theirs");

  const std::string fresh = Parsed(Get(file_))["cTag"];
  EXPECT_EQ(Send("PUT", file_ + "/content", "mine", {{"If-match", fresh}}).status, 200);
  // Set straight on the item, and it refuses even the user who has just written the file.
  tree_.At("a.pdf").read_only = true;
  EXPECT_EQ(Send("PUT", file_ + "/content", "x").status, 403);
  EXPECT_EQ(Get(file_ + "/content").body, "mine");
}

TEST_F(MicrosoftTest, HoldsChunksToTheirRules) {
  const std::string url = Parsed(Send("POST", file_ + "/createUploadSession"))["uploadUrl"];
  // A second session gets 409 while the first is open, and "A.pdf" counts as the same name as
  // "a.pdf".
  EXPECT_EQ(Send("POST", drive_ + "/root:/A.pdf:/createUploadSession").status, 409);
  const auto chunk = [&](const char* range, std::size_t length) {
    return Send("PUT", url, std::string(length, 'x'), {{"Content-Range", range}}).status;
  };
  // The upload address stands for its own permission, and a request that also carries a token is
  // refused. Hence token_ is emptied before the real chunks, here and in later tests.
  EXPECT_EQ(chunk("bytes 0-327679/327690", 327680), 401);
  token_.clear();

  // The cases share one session, so each depends on those before it. A chunk other than the last
  // must be a multiple of 327680 bytes, and the total of 327690 leaves 10 for the last. A chunk
  // must start where the held bytes end, otherwise it gets 416. The refused ones do not end the
  // session.
  const std::tuple<const char*, std::size_t, int> kChunks[] = {
      {"bytes 0-99/327690", 100, 400},          // Misaligned.
      {"bytes 0-327679/327690", 100, 400},      // Not the range's length.
      {"bytes 327680-327689/327690", 10, 416},  // Too early.
      {"bytes 0-327679/327690", 327680, 202},
      {"bytes 0-327679/327690", 327680, 416},  // Already held.
      {"bytes 327680-327684/327685", 5, 400},  // Another total.
  };
  for (const auto& [range, length, status] : kChunks)
    EXPECT_EQ(chunk(range, length), status) << range;
  // The file keeps its old content until the last chunk is in.
  EXPECT_EQ(tree_.Read("a.pdf"), "first");
  EXPECT_EQ(chunk("bytes 327680-327689/327690", 10), 200);
  EXPECT_EQ(tree_.Read("a.pdf"), std::string(327690, 'x'));
  // Completing the upload ended the session, so its address is gone.
  EXPECT_EQ(chunk("bytes 327680-327689/327690", 10), 404);
}

TEST_F(MicrosoftTest, AnUploadByNameFollowsItsConflictRule) {
  const std::string by_name = drive_ + "/root:/a.pdf:";
  const std::string rule = "@microsoft.graph.conflictBehavior";
  // A session takes the rule in its JSON body under "item", whereas a direct PUT takes it in the
  // query.
  const auto session_item = [](const std::string& name, const char* value) {
    return Json{{"item", {{name, value}}}}.dump();
  };
  // The last field is the whole tree expected afterwards, so a stray copy or a lost file shows
  // too. Without a rule a PUT replaces, "rename" makes a new item and so gives 201, and an unknown
  // value or annotation gives 400.
  const struct {
    std::string method, url, body;
    int status;
    std::map<std::string, std::string> tree;
  } kCases[] = {
      {"PUT", by_name + "/content?" + rule + "=fail", "x", 409, {{"a.pdf", "first"}}},
      {"PUT", by_name + "/content?@name.conflictBehavior=fail", "x", 400, {{"a.pdf", "first"}}},
      {"PUT", by_name + "/content?" + rule + "=keep", "x", 400, {{"a.pdf", "first"}}},
      {"PUT",
       by_name + "/content?" + rule + "=rename",
       "x",
       201,
       {{"a.pdf", "first"}, {"a 1.pdf", "x"}}},
      {"PUT", by_name + "/content?" + rule + "=replace", "x", 200, {{"a.pdf", "x"}}},
      {"PUT", by_name + "/content", "x", 200, {{"a.pdf", "x"}}},
      {"POST",
       by_name + "/createUploadSession",
       session_item(rule, "fail"),
       409,
       {{"a.pdf", "first"}}},
      {"POST",
       by_name + "/createUploadSession",
       session_item("@name.conflictBehavior", "fail"),
       400,
       {{"a.pdf", "first"}}},
  };
  for (const auto& [method, url, body, status, tree] : kCases) {
    SCOPED_TRACE(method + " " + url + " " + body);
    tree_.Put("a.pdf", "first");
    // Clears what an earlier case left behind, such as "a 1.pdf" after the rename.
    for (const auto& [path, bytes] : tree_.Snapshot()) {
      if (path != "a.pdf") tree_.Remove(path);
    }
    EXPECT_EQ(Send(method, url, body, kJson).status, status);
    EXPECT_EQ(tree_.Snapshot(), tree);
  }

  // A session keeps its rule to its end, by which time the name may have been taken.
  const std::string create = drive_ + "/root:/b.pdf:/createUploadSession";
  const std::string renaming =
      Parsed(Send("POST", create, session_item(rule, "rename"), kJson))["uploadUrl"];
  const std::string failing = Parsed(Send("POST", drive_ + "/root:/c.pdf:/createUploadSession",
                                          session_item(rule, "fail"), kJson))["uploadUrl"];
  // Put goes straight to the tree, so it can take names that the open sessions hold. Both rules
  // are applied only as the last chunk arrives: one upload becomes "b 1.pdf", the other gets 409
  // and stores nothing.
  tree_.Put("b.pdf", "theirs");
  tree_.Put("c.pdf", "theirs");
  token_.clear();
  // A single chunk that completes the file need not be a multiple of 327680.
  EXPECT_EQ(Send("PUT", renaming, "mine", {{"Content-Range", "bytes 0-3/4"}}).status, 201);
  EXPECT_EQ(Send("PUT", failing, "mine", {{"Content-Range", "bytes 0-3/4"}}).status, 409);
  EXPECT_EQ(
      tree_.Snapshot(),
      (std::map<std::string, std::string>{
          {"a.pdf", "first"}, {"b 1.pdf", "mine"}, {"b.pdf", "theirs"}, {"c.pdf", "theirs"}}));
}

TEST_F(MicrosoftTest, AnUploadSessionAnswersForItselfAndCanBeEnded) {
  const std::string create = drive_ + "/root:/b.pdf:/createUploadSession";
  const std::string url = Parsed(Send("POST", create))["uploadUrl"];
  EXPECT_EQ(Send("POST", create).status, 409) << "a library keeps the name for the session";
  // The documentation's form: several segments, quotes, "=" and escapes.
  EXPECT_THAT(url, testing::AllOf(testing::HasSubstr("'"), testing::HasSubstr("="),
                                  testing::HasSubstr("%")));
  EXPECT_GT(std::ranges::count(http::Url::Parse(url)->path, '/'), 3);
  token_.clear();

  EXPECT_EQ(Send("PUT", url, std::string(327680, 'x'), {{"Content-Range", "bytes 0-327679/327690"}})
                .status,
            202);
  const Answer progress = Send("GET", url);
  EXPECT_EQ(progress.status, 200);
  // Bytes 0 to 327679 are held, so the open range starts at the next one.
  EXPECT_EQ(Parsed(progress)["nextExpectedRanges"], Json::array({"327680-"}));
  // A front end that decodes escapes finds the session with its quotes escaped too, but no
  // other change reaches it.
  const auto altered = [&](std::string_view from, std::string_view to) {
    std::string address = url;
    const std::size_t at = address.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return address.replace(at, from.size(), to);
  };
  // Dropping the first of these eight characters and adding an "x" keeps the length, so the
  // address differs only in its value: "abcdefgh" would become "bcdefghx".
  const std::string token = http::Url::Parse(url)->path.substr(4, 8);
  const struct {
    std::string address;
    int status;
  } kAddresses[] = {
      {altered("'", "%27"), 200},
      {altered("%2B", "+"), 404},
      {altered(token, token.substr(1) + "x"), 404},
  };
  for (const auto& [address, status] : kAddresses) {
    EXPECT_EQ(Send("GET", address).status, status) << address;
  }

  EXPECT_EQ(Send("DELETE", url).status, 204);
  EXPECT_EQ(Send("GET", url).status, 404);
  EXPECT_EQ(Send("PUT", url, "x", {{"Content-Range", "bytes 327680-327680/327690"}}).status, 404);
  // The chunk that was held went with the session, and no partial file appears.
  EXPECT_EQ(tree_.Find("b.pdf"), nullptr);
  // token_ was emptied for the upload address, and opening a session needs it again.
  SignInAs(kWorkUser);
  EXPECT_EQ(Send("POST", create).status, 200) << "the name is free again";
}

TEST_F(MicrosoftTest, CanRefuseASessionsConditionAsUsersReport) {
  const std::string tag = Parsed(Get(file_))["cTag"];
  // From here a session with If-match gets 412 even though the tag is current, so a client must be
  // able to go on without the condition or with a direct PUT.
  microsoft_.RefuseSessionConditions();
  EXPECT_EQ(Send("POST", file_ + "/createUploadSession", "", {{"If-match", tag}}).status, 412);
  EXPECT_EQ(Send("PUT", file_ + "/content", "mine", {{"If-match", tag}}).status, 200)
      << "only a session's condition";
  // The PUT changed the content and so outdated the tag, but this request sends no condition.
  EXPECT_EQ(Send("POST", file_ + "/createUploadSession").status, 200);
}

// A session opened on a file by its id writes that file, wherever it has gone meanwhile, and not
// the one that has taken its name. Its condition held as it opened.
TEST_F(MicrosoftTest, ASessionOnAFileWritesThatFileWhereverItHasGone) {
  const std::string tag = Parsed(Get(file_))["cTag"];
  const std::string url =
      Parsed(Send("POST", file_ + "/createUploadSession", "", {{"If-match", tag}}))["uploadUrl"];
  // The file keeps its id under the new name. The next two lines change its content, which
  // outdates the tag given at the start, and give its old name to another file.
  tree_.Move(tree_.At("a.pdf"), tree_.root(), "renamed.pdf");
  tree_.Put("renamed.pdf", "changed");
  tree_.Put("a.pdf", "theirs");
  token_.clear();
  EXPECT_EQ(Send("PUT", url, "mine", {{"Content-Range", "bytes 0-3/4"}}).status, 200);
  EXPECT_EQ(tree_.Snapshot(),
            (std::map<std::string, std::string>{{"a.pdf", "theirs"}, {"renamed.pdf", "mine"}}));
}

// The service opened the session before its reply was lost: the name stays held until it expires.
TEST_F(MicrosoftTest, ASessionWhoseReplyWasLostKeepsItsNameOnABusinessDrive) {
  const std::string create = drive_ + "/root:/b.pdf:/createUploadSession";
  // The fault hits one matching request and cuts off its reply, so the second POST gets a true
  // answer.
  services_.Inject(Requests("POST", "/createUploadSession"), fault::BreakOff(), 1);
  EXPECT_FALSE(Send("POST", create).body.has_value());
  // The client has no upload address with which to end the session, so only expiry frees the name.
  EXPECT_EQ(Send("POST", create).status, 409);
  microsoft_.ExpireUploadSessions();
  EXPECT_EQ(Send("POST", create).status, 200);
}

TEST_F(MicrosoftTest, ACheckOutShutsOthersOutAndCanBeDiscarded) {
  const Json before = Parsed(Get(file_));
  EXPECT_FALSE(before.contains("publication"));
  // Nothing is checked out yet, so there is nothing to discard.
  EXPECT_EQ(Send("POST", file_ + "/discardCheckout").status, 400);
  SignInAs(kColleague);
  EXPECT_EQ(Send("POST", file_ + "/checkout").status, 204);
  EXPECT_EQ(Send("PUT", file_ + "/content", "draft").status, 200);

  SignInAs(kWorkUser);
  const Json held = Parsed(Get(file_ + "?expand=publication&expand=permissions"));
  EXPECT_EQ(held["publication"]["checkedOutBy"]["user"]["id"], kColleague.id);
  // The draft is not visible to others, so the content's tag stays, while the check-out itself
  // changes the item's eTag. A client that compares eTags sees a change where the content has
  // none.
  EXPECT_EQ(held["cTag"], before["cTag"]);
  EXPECT_NE(held["eTag"], before["eTag"]);
  EXPECT_EQ(Get(file_ + "/content").body, "first");
  // Each way of changing the file is refused with 423, including ending a check-out that belongs
  // to someone else. Reading still works and gives the content from before the draft.
  const std::pair<const char*, const char*> kWrites[] = {
      {"PUT", "/content"},  {"POST", "/checkout"},
      {"POST", "/checkin"}, {"POST", "/discardCheckout"},
      {"PATCH", ""},        {"PATCH", "/listItem/fields"},
      {"DELETE", ""},
  };
  for (const auto& [method, rest] : kWrites) {
    EXPECT_EQ(Send(method, file_ + rest, "{}", kJson).status, 423) << method << " " << rest;
  }

  SignInAs(kColleague);
  EXPECT_EQ(Send("POST", file_ + "/discardCheckout").status, 204);
  EXPECT_EQ(tree_.Read("a.pdf"), "first");
  // Checks the file out directly in the library, as the discard above has ended the first
  // check-out.
  library_.CheckOut("a.pdf", kColleague);
  EXPECT_EQ(Send("POST", file_ + "/checkin", R"({"comment":"Done"})", kJson).status, 204);
  EXPECT_THAT(library_.Comments("a.pdf"), ElementsAre("Done"));
  EXPECT_EQ(library_.CheckedOutBy("a.pdf"), "");
}

TEST_F(MicrosoftTest, StoresOnlyValuesThatSuitTheirColumns) {
  const std::string fields = file_ + "/listItem/fields";
  // Each body breaks one rule: not an object, cut short, an unknown column beside a good one, a
  // wrong type, a column that cannot be written, a value out of range or in the wrong format, a
  // day that does not exist in 2023, an unknown choice, and a list without its type annotation or
  // not given as a list.
  for (const char* body :
       {"null", R"({"Title":"x")", R"({"Amount":"1","Nope":"x"})", R"({"Title":true})",
        R"({"Modified":"2024-03-01T10:30:00Z"})", R"({"Copies":"101"})", R"({"Rate":"1,5"})",
        R"({"Confidential":"true"})", R"({"Due":"2023-02-29 10:30:00Z"})", R"({"Status":"Lost"})",
        R"({"Regions":["North"]})", R"({"Regions":"North"})"}) {
    EXPECT_EQ(Send("PATCH", fields, body, kJson).status, 400) << body;
  }
  // Even the valid "Amount" sent beside "Nope" was not kept: a request is stored whole or not at
  // all.
  EXPECT_THAT(library_.FieldsOf("a.pdf"), testing::IsEmpty());

  // Fields hold JSON text, so a string carries its own quotes.
  library_.FieldsOf("a.pdf")["Notes"] = R"("old")";
  // The empty "Notes" removes the old value instead of storing an empty string. The amount goes in
  // as a string and is kept as a number, the date gains its "T", and the list needs the annotation
  // before it.
  const char* body =
      R"json({"Amount":"1234567.89","Confidential":false,"Due":"2024-02-29 10:30:00Z",
      "Notes":"","Regions@odata.type":"Collection(Edm.String)","Regions":["North","Moon"]})json";
  EXPECT_EQ(Send("PATCH", fields, body, kJson).status, 200);
  EXPECT_EQ(library_.FieldsOf("a.pdf"), (Drive::Fields{{"Amount", "1234567.89"},
                                                       {"Confidential", "false"},
                                                       {"Due", R"("2024-02-29T10:30:00Z")"},
                                                       {"Regions", R"(["North","Moon"])"}}));
  EXPECT_EQ(Parsed(Get(file_ + "/listItem?expand=fields"))["fields"]["Amount"], 1234567.89);
}

TEST_F(MicrosoftTest, CreatesMovesAndDeletes) {
  const std::string folder = R"({"name":"Review","folder":{}})";
  const std::string id = Parsed(Send("POST", drive_ + "/root/children", folder, kJson))["id"];
  EXPECT_EQ(Send("POST", drive_ + "/root/children", folder, kJson).status, 409);
  const std::string move = Json{{"parentReference", {{"id", id}}}, {"name", "b.pdf"}}.dump();
  // The body names the folder as its own new parent, which would cut it off from the root.
  EXPECT_EQ(Send("PATCH", drive_ + "/items/" + id, move, kJson).status, 400);
  // The same body moves and renames the file in one request.
  EXPECT_EQ(Send("PATCH", file_, move, kJson).status, 200);
  EXPECT_EQ(tree_.Read("Review/b.pdf"), "first");
  EXPECT_EQ(Send("DELETE", drive_ + "/items/" + id).status, 204);
  // Deleting the folder took the file inside with it, so its id finds nothing.
  EXPECT_EQ(Get(file_).status, 404);

  const std::string lists = kGraph + "/sites/" + library_.info().site_id + "/lists";
  const std::string list = R"({"displayName":"Reviews","list":{"template":"documentLibrary"}})";
  EXPECT_EQ(Send("POST", lists, list, kJson).status, 201);
  // The display name is already taken within the site.
  EXPECT_EQ(Send("POST", lists, list, kJson).status, 409);
}

}  // namespace
}  // namespace standin::microsoft
