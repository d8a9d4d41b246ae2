#include "standin/services/google/google.h"

#include <gmock/gmock.h>

#include <limits>

#include "standin/services/json.h"
#include "tests/standin/services_fixture.h"

namespace standin::google {
namespace {

using testing::ElementsAre;

const std::string kApi = "https://www.googleapis.com/drive/v3";
const std::string kUpload = "https://www.googleapis.com/upload/drive/v3/files";

Json Parsed(const Answer& answer) { return Json::parse(answer.body.value()); }

std::string Reason(const Answer& answer) { return Parsed(answer)["error"]["errors"][0]["reason"]; }

class GoogleTest : public ServicesFixture {
 protected:
  GoogleTest() {
    token_ = google_.oauth().Issue({.user = kUser, .scope = kDriveScope}).access_token;
  }

  Answer Multipart(const std::string& url, const std::string& body,
                   const std::string& method = "POST") {
    return Send(method, url, body, {{"Content-Type", "multipart/related; boundary=\"b\""}});
  }

  // A resumable upload's address.
  std::string StartSession(const std::string& url = kUpload + "?uploadType=resumable") {
    const Answer start =
        Send("POST", url, R"({"name":"big.pdf"})", {{"Content-Type", "application/json"}});
    EXPECT_EQ(start.status, 200);
    return start.headers.at("Location");
  }

  Answer Chunk(const std::string& session, std::int64_t first, const std::string& bytes,
               std::int64_t total) {
    const std::string range = bytes.empty() ? "bytes */" + std::to_string(total)
                                            : "bytes " + std::to_string(first) + "-" +
                                                  std::to_string(first + std::ssize(bytes) - 1) +
                                                  "/" + std::to_string(total);
    return Send("PUT", session, bytes, {{"Content-Range", range}});
  }

  Google& google_ = services_.Get<Google>();
  ItemTree& tree_ = google_.tree();
};

TEST_F(GoogleTest, AListingIsCutIntoPagesBeforeTheTrashIsLeftOut) {
  Item& folder = tree_.MakeFolder("docs");
  for (const char* name : {"a.pdf", "gone.pdf", "b.pdf"})
    tree_.Put(std::string("docs/") + name, "x");
  google_.Trash(tree_.At("docs/gone.pdf"));
  const std::string list = kApi + "/files?pageSize=2&fields=files(name,trashed),nextPageToken&q=" +
                           http::Encode("'" + folder.id + "' in parents and trashed=false");

  const Json first = Parsed(Get(list));
  EXPECT_EQ(first["files"], Json::parse(R"([{"name":"a.pdf","trashed":false}])"));
  const std::string token = first["nextPageToken"];
  const Json second = Parsed(Get(list + "&pageToken=" + http::Encode(token)));
  EXPECT_EQ(second["files"].size(), 1u);
  EXPECT_FALSE(second.contains("nextPageToken"));

  EXPECT_EQ(Get(list + "&pageToken=" + token).status, 400) << "a token must be encoded";
  const std::string all = kApi + "/files?q=" + http::Encode("'" + folder.id + "' in parents");
  EXPECT_EQ(Parsed(Get(all))["files"].size(), 3u);
  EXPECT_EQ(Get(kApi + "/files?q=" + http::Encode("name = 'a.pdf'")).status, 400);
  EXPECT_EQ(Reason(Get(kApi + "/files/" + folder.id + "?fields=name,etag")), "invalid");
  EXPECT_EQ(Get(kApi + "/about").status, 400);
  token_ = "unknown";
  EXPECT_EQ(Get(kApi + "/about?fields=user").status, 401);
}

TEST_F(GoogleTest, AListingPagesByAHundredUnlessAskedAndAPageAskedForHoldsAtMostAThousand) {
  constexpr std::size_t kChildren = 1'001;
  constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
  Item& folder = tree_.MakeFolder("docs");
  for (std::size_t i = 0; i < kChildren; ++i) tree_.MakeFolder("docs/" + std::to_string(i));
  const std::string list = kApi + "/files?fields=files(id),nextPageToken&q=" +
                           http::Encode("'" + folder.id + "' in parents");

  const struct {
    std::string query;
    std::size_t page_limit;
    std::size_t expected;
  } kCases[] = {
      {"", kNoLimit, 100},
      {"&pageSize=5000", kNoLimit, 1'000},
      {"&pageSize=1000", kNoLimit, 1'000},
      {"&pageSize=7", kNoLimit, 7},
      {"", 3, 3},
      {"&pageSize=2", 3, 2},
  };
  for (const auto& [query, page_limit, expected] : kCases) {
    SCOPED_TRACE(query + " under a limit of " + std::to_string(page_limit));
    services_.SetPageSize(page_limit);
    const Json page = Parsed(Get(list + query));
    EXPECT_EQ(page["files"].size(), expected);
    EXPECT_EQ(page.contains("nextPageToken"), expected < kChildren);
  }
}

TEST_F(GoogleTest, GivesTheChecksumsOfBinaryContentWhenTheyAreNamed) {
  Item& folder = tree_.MakeFolder("docs");
  const Item& file = tree_.Put("docs/a.pdf", "12345");
  const std::string fields = "?fields=name,md5Checksum,sha1Checksum,sha256Checksum";
  const Json checksums = {
      {"name", "a.pdf"},
      {"md5Checksum", "827ccb0eea8a706c4c34a16891f84e7b"},
      {"sha1Checksum", "8cb2237d0679ca88db6464eac60da96345513964"},
      {"sha256Checksum", "5994471abb01112afcc18159f6cc74b4f511b99806da59b3caf5a9c173cacfc5"}};
  EXPECT_EQ(Parsed(Get(kApi + "/files/" + file.id + fields)), checksums);
  EXPECT_EQ(Parsed(Get(kApi + "/files/" + folder.id + fields)), Json({{"name", "docs"}}));
  EXPECT_EQ(Parsed(Get(kApi + "/files/" + file.id + "?fields=md5Checksum")),
            Json({{"md5Checksum", "827ccb0eea8a706c4c34a16891f84e7b"}}));
  EXPECT_FALSE(Parsed(Get(kApi + "/files/" + file.id + "?fields=name")).contains("md5Checksum"));

  const std::string list = kApi + "/files?fields=files(name,md5Checksum)&q=" +
                           http::Encode("'" + folder.id + "' in parents");
  EXPECT_EQ(Parsed(Get(list))["files"],
            Json::parse(R"([{"name":"a.pdf","md5Checksum":"827ccb0eea8a706c4c34a16891f84e7b"}])"));
}

TEST_F(GoogleTest, AMultipartBodyIsMetadataThenContentEachWithItsType) {
  Item& folder = tree_.MakeFolder("docs");
  const std::string body =
      "--b\nContent-Type: application/json\n\r\n{\"name\":\"n.pdf\",\"parents\":[\"" + folder.id +
      "\"]}\n\r\n--b\nContent-Type: application/pdf\n\r\nline\n--bx\n--b more\n--b--\n";
  const Answer created = Multipart(kUpload + "?uploadType=multipart", body);
  ASSERT_EQ(created.status, 200);
  EXPECT_EQ(tree_.Read("docs/n.pdf"), "line\n--bx\n--b more")
      << "a delimiter ends only a whole line";

  const std::string update =
      kUpload + "/" + Parsed(created)["id"].get<std::string>() + "?uploadType=multipart";
  EXPECT_EQ(Reason(Multipart(update, body, "PATCH")), "fieldNotWritable");
  EXPECT_EQ(
      Multipart(update, "--b\nContent-Type: application/json\n\r\n{}\n--b\n\r\nx\n--b--\n", "PATCH")
          .status,
      400);
  EXPECT_EQ(
      Multipart(
          update + "&addParents=" + tree_.root().id,
          "--b\nContent-Type: application/json\n\r\n{}\n--b\nContent-Type: a/b\n\r\nx\n--b--\n",
          "PATCH")
          .status,
      403);
}

TEST_F(GoogleTest, AResumableUploadKeepsWholeMultiplesOfTheChunkUnit) {
  const std::string session = StartSession();
  const std::string bytes(kChunkUnit + 1000, 'x');
  const std::int64_t total = kChunkUnit + 2000;

  EXPECT_EQ(Chunk(session, 0, bytes.substr(0, 1000), total).status, 400) << "too small";
  const Answer partial = Chunk(session, 0, bytes, total);
  EXPECT_EQ(partial.status, 308);
  EXPECT_EQ(partial.headers.at("Range"), "bytes=0-" + std::to_string(kChunkUnit - 1));
  EXPECT_EQ(Chunk(session, 0, "", total).headers.at("Range"), partial.headers.at("Range"));
  EXPECT_EQ(Chunk(session, 0, bytes, total).status, 400) << "that is held already";

  const Answer done = Chunk(session, kChunkUnit, std::string(2000, 'y'), total);
  EXPECT_EQ(done.status, 201);
  EXPECT_EQ(tree_.Read("big.pdf")->size(), static_cast<std::size_t>(total));
  // The finished session still answers for its state, with the file, and takes no chunk.
  const Answer state = Chunk(session, 0, "", total);
  EXPECT_EQ(state.status, 200);
  EXPECT_EQ(Parsed(state)["id"], Parsed(done)["id"]);
  EXPECT_EQ(Chunk(session, kChunkUnit, std::string(2000, 'y'), total).status, 400);

  tree_.SetQuota(10);
  EXPECT_EQ(Reason(Chunk(StartSession(), 0, bytes, total)), "storageQuotaExceeded");
}

TEST_F(GoogleTest, ARevocationEndsEveryTokenOfTheUserWithTheClient) {
  OAuthServer& oauth = google_.oauth();
  const Grant grant = {.user = kUser, .client_id = "app", .scope = kDriveScope};
  const Tokens first = oauth.Issue(grant);
  const Tokens second = oauth.Issue(grant);
  const Tokens other_client = oauth.Issue({.user = kUser, .client_id = "other"});
  const Tokens other_user =
      oauth.Issue({.user = {"2", "Bo", "bo@example.org"}, .client_id = "app"});
  const auto revoke = [&](const std::string& token) {
    return Send("POST", "https://oauth2.googleapis.com/revoke?token=" + http::Encode(token));
  };

  EXPECT_EQ(revoke(first.refresh_token).status, 200);
  for (const Tokens* ended : {&first, &second}) {
    EXPECT_FALSE(oauth.Authenticate({{"Authorization", "Bearer " + ended->access_token}}));
  }
  for (const Tokens* kept : {&other_client, &other_user}) {
    EXPECT_TRUE(oauth.Authenticate({{"Authorization", "Bearer " + kept->access_token}}));
  }

  const Answer spent = revoke(second.access_token);
  EXPECT_EQ(spent.status, 400);
  EXPECT_EQ(Parsed(spent)["error"], "invalid_token");
}

}  // namespace
}  // namespace standin::google
