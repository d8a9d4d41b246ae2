#include "standin/services/box/box.h"

#include <gmock/gmock.h>

#include "standin/http/sandbox_clients.h"
#include "standin/services/box/multipart.h"
#include "standin/services/json.h"
#include "tests/standin/services_fixture.h"

namespace standin::box {
namespace {

using testing::ElementsAre;

const std::string kApi = "https://api.box.com";
const std::string kUpload = "https://upload.box.com/api/2.0/files/";

Json Parsed(const Answer& answer) { return Json::parse(answer.body.value()); }

class BoxTest : public ServicesFixture {
 protected:
  BoxTest() { token_ = services_.OAuth("box").Issue({.user = kBoxUser}).access_token; }

  // Attributes, then the file, as Box has it now.
  static std::string Body(const std::string& attributes, const std::string& bytes) {
    return "--b\r\nContent-Disposition: form-data; name=\"attributes\"\r\n\r\n" + attributes +
           "\r\n--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"x\"\r\n\r\n" +
           bytes + "\r\n--b--\r\n";
  }

  Answer Upload(const std::string& url, const std::string& body, http::Headers headers = {}) {
    headers.emplace("Content-Type", "multipart/form-data; boundary=b");
    return Send("POST", url, body, headers);
  }

  std::vector<std::string> Names(const std::string& folder_id) {
    std::vector<std::string> names;
    for (std::int64_t offset = 0;;) {
      const Json page = Parsed(Get(kApi + "/2.0/folders/" + folder_id +
                                   "/items?limit=1000&offset=" + std::to_string(offset)));
      for (const Json& entry : page["entries"]) names.push_back(entry["name"]);
      offset += page["limit"].get<std::int64_t>();
      if (offset >= page["total_count"].get<std::int64_t>()) return names;
    }
  }

  Box& box_ = services_.Get<Box>();
  ItemTree& tree_ = box_.tree();
  const std::string file_id_ = tree_.Put("Reports/a.pdf", "first").id;
  const std::string folder_id_ = tree_.At("Reports").id;
};

TEST_F(BoxTest, ARefreshTokenWorksOnce) {
  const http::Form client = {{"client_id", sandbox::kBoxClientId.value},
                             {"client_secret", sandbox::kBoxClientSecret.value}};
  const auto refresh = [&](const std::string& refresh_token) {
    http::Form form = client;
    form.insert({{"grant_type", "refresh_token"}, {"refresh_token", refresh_token}});
    return Send("POST", kApi + "/oauth2/token", http::EncodeForm(form),
                {{"Content-Type", "application/x-www-form-urlencoded"}});
  };
  const Tokens first =
      services_.OAuth("box").Issue({.user = kBoxUser, .client_id = sandbox::kBoxClientId.value});

  const Json second = Parsed(refresh(first.refresh_token));
  EXPECT_NE(second["refresh_token"], first.refresh_token);
  EXPECT_EQ(Parsed(refresh(first.refresh_token))["error"], "invalid_grant");
  EXPECT_EQ(refresh(second["refresh_token"]).status, 200);

  token_ = second["access_token"];
  EXPECT_EQ(Parsed(Get(kApi + "/2.0/users/me?fields=login,max_upload_size"))["login"],
            kBoxUser.email);
}

TEST_F(BoxTest, PagesByOffsetAndLowersTheLimit) {
  tree_.Put("Reports/b.pdf", "");
  tree_.MakeFolder("Reports/c");
  services_.SetPageSize(2);
  const Json page = Parsed(Get(kApi + "/2.0/folders/" + folder_id_ + "/items?limit=5000"));
  EXPECT_EQ(page["limit"], 2);
  EXPECT_EQ(page["total_count"], 3);
  EXPECT_THAT(Names(folder_id_), ElementsAre("a.pdf", "b.pdf", "c"));
  EXPECT_EQ(Get(kApi + "/2.0/folders/" + folder_id_ + "/items?fields=colour").status, 400);
  EXPECT_EQ(Get(kApi + "/2.0/folders/" + folder_id_ + "/items?limt=2").status, 400);
}

TEST_F(BoxTest, PagesByMarkerAndRefusesAnOffsetOverTenThousand) {
  tree_.Put("Reports/b.pdf", "");
  tree_.MakeFolder("Reports/c");
  services_.SetPageSize(2);
  const std::string items = kApi + "/2.0/folders/" + folder_id_ + "/items?usemarker=true";
  std::vector<std::string> names;
  std::vector<Json> pages;
  for (std::string marker;;) {
    pages.push_back(Parsed(Get(items + (marker.empty() ? "" : "&marker=" + marker))));
    for (const Json& entry : pages.back()["entries"]) names.push_back(entry["name"]);
    const Json& next = pages.back().at("next_marker");
    if (next.is_null()) break;
    marker = next;
    ASSERT_FALSE(marker.empty());
  }
  EXPECT_THAT(names, ElementsAre("a.pdf", "b.pdf", "c"));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_FALSE(pages.front().contains("total_count"));
  EXPECT_FALSE(pages.front().contains("offset"));
  EXPECT_EQ(Get(items + "&marker=forged").status, 400);

  const std::string by_offset = kApi + "/2.0/folders/" + folder_id_ + "/items?offset=";
  EXPECT_EQ(Get(by_offset + "10000").status, 200);
  EXPECT_EQ(Get(by_offset + "10001").status, 400);
}

TEST_F(BoxTest, DownloadsByRedirectUnlessForbidden) {
  const Answer redirect = Send("GET", kApi + "/2.0/files/" + file_id_ + "/content");
  ASSERT_EQ(redirect.status, 302);
  EXPECT_TRUE(redirect.headers.at("Location").starts_with("https://dl.boxcloud.com/"));
  token_.clear();
  EXPECT_EQ(Get(redirect.headers.at("Location")).body, "first");
  EXPECT_EQ(Get(kApi + "/2.0/files/" + file_id_ + "/content").status, 401);

  token_ = services_.OAuth("box").Issue({.user = kBoxUser}).access_token;
  box_.DenyDownload(tree_.At("Reports/a.pdf"));
  const Json item = Parsed(Get(kApi + "/2.0/files/" + file_id_ + "?fields=permissions"));
  EXPECT_EQ(item["permissions"]["can_download"], false);
  const Answer denied = Get(kApi + "/2.0/files/" + file_id_ + "/content");
  EXPECT_EQ(denied.status, 403);
  EXPECT_EQ(Parsed(denied)["code"], "access_denied_insufficient_permissions");
}

TEST_F(BoxTest, TakesBothLayoutsOfAnUpload) {
  const std::string legacy =
      "\r\n--b\r\nContent-Disposition: form-data; filename=\"new.pdf\"; name=\"filename\"\r\n"
      "Content-Transfer-Encoding: binary\r\n\r\nold\r\n--b\r\n"
      "Content-Disposition: form-data; name=\"folder_id\"\r\n\r\n" +
      folder_id_ + "\r\n--b--\r\n";
  EXPECT_EQ(Upload(kUpload + "content", legacy).status, 201);
  EXPECT_EQ(tree_.Read("Reports/new.pdf"), "old");

  const std::string attributes = R"({"name":"made.pdf","parent":{"id":")" + folder_id_ + "\"}}";
  const Json made = Parsed(Upload(kUpload + "content", Body(attributes, "new")));
  EXPECT_EQ(made["entries"][0]["name"], "made.pdf");
  EXPECT_EQ(tree_.Read("Reports/made.pdf"), "new");

  const std::string etag = Parsed(Get(kApi + "/2.0/files/" + file_id_))["etag"];
  const std::string version = Body("{}", "second");
  EXPECT_EQ(Upload(kUpload + file_id_ + "/content", version, {{"If-Match", etag}}).status, 200);
  EXPECT_EQ(Upload(kUpload + file_id_ + "/content", version, {{"If-Match", etag}}).status, 412);
  EXPECT_EQ(tree_.Read("Reports/a.pdf"), "second");
}

TEST_F(BoxTest, RefusesAnUploadThatItMustNotStore) {
  const std::string attributes = R"({"name":"a.pdf","parent":{"id":")" + folder_id_ + "\"}}";
  const std::string named = R"({"name":" b.pdf","parent":{"id":")" + folder_id_ + "\"}}";
  const std::string after =
      "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"x\"\r\n\r\nx\r\n--b\r\n"
      "Content-Disposition: form-data; name=\"attributes\"\r\n\r\n" +
      attributes + "\r\n--b--\r\n";
  const std::string cut = Body(R"({"name":"c.pdf","parent":{"id":"0"}})", "x");

  EXPECT_EQ(Parsed(Upload(kUpload + "content", Body(attributes, "x")))["code"], "item_name_in_use");
  EXPECT_EQ(Parsed(Upload(kUpload + "content", Body(named, "x")))["code"], "item_name_invalid");
  EXPECT_EQ(Parsed(Upload(kUpload + "content", after))["code"], "metadata_after_file_contents");
  EXPECT_EQ(Upload(kUpload + "content", cut.substr(0, cut.size() - 8)).status, 400);
  EXPECT_EQ(Upload(kUpload + "content", Body(R"({"parent":{"id":"7"}})", "x")).status, 404);
  box_.SetMaxUploadSize(3);
  EXPECT_EQ(Parsed(Upload(kUpload + file_id_ + "/content", Body("{}", "four")))["code"],
            "file_size_limit_exceeded");
  EXPECT_THAT(tree_.List(), ElementsAre("Reports/"));
  EXPECT_EQ(tree_.Read("Reports/a.pdf"), "first");
}

TEST_F(BoxTest, GivesTheSha1WhenAskedAndRefusesAnUploadThatDoesNotMatchItsDigest) {
  constexpr char kFirst[] = "e0996a37c13d44c3b06074939d43fa3759bd32c1";
  constexpr char kSecond[] = "352f7829a2384b001cc12b0c2613c756454a1f6a";
  EXPECT_FALSE(Parsed(Get(kApi + "/2.0/files/" + file_id_ + "?fields=name")).contains("sha1"));
  const Json described = Parsed(Get(kApi + "/2.0/files/" + file_id_ + "?fields=sha1,file_version"));
  EXPECT_EQ(described["sha1"], kFirst);
  EXPECT_EQ(described["file_version"]["sha1"], kFirst);

  const std::string second = Body("{}", "second");
  const Answer refused = Upload(kUpload + file_id_ + "/content", second, {{"Content-MD5", kFirst}});
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(Parsed(refused)["code"], "bad_digest");
  EXPECT_EQ(tree_.Read("Reports/a.pdf"), "first");

  const Json stored =
      Parsed(Upload(kUpload + file_id_ + "/content", second, {{"Content-MD5", kSecond}}));
  EXPECT_EQ(stored["entries"][0]["sha1"], kSecond);
  EXPECT_EQ(tree_.Read("Reports/a.pdf"), "second");
}

TEST(BoxMultipart, ReadsQuotedBoundariesAndRefusesBrokenFraming) {
  EXPECT_EQ(BoundaryOf(R"(multipart/form-data; boundary="a b:c")"), "a b:c");
  EXPECT_EQ(BoundaryOf("multipart/form-data; boundary=abc"), "abc");
  EXPECT_EQ(BoundaryOf("multipart/related; boundary=abc"), std::nullopt);

  const auto parts = ParseFormData(
      "preamble\r\n--b\r\nContent-Disposition: form-data; name=\"f\"; filename=\"x;y\"\r\n\r\n"
      "one--b\r\n--b--\r\nepilogue",
      "b");
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->size(), 1u);
  EXPECT_EQ(parts->front().filename, "x;y");
  EXPECT_EQ(parts->front().body, "one--b");
  EXPECT_EQ(ParseFormData("--b\r\nContent-Disposition: form-data\r\n\r\n\r\n--b--", "b"),
            std::nullopt);
  EXPECT_EQ(ParseFormData("--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx", "b"),
            std::nullopt);
}

}  // namespace
}  // namespace standin::box
