#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "standin/services/digests.h"
#include "standin/services/microsoft/identity.h"
#include "standin/services/microsoft/microsoft.h"
#include "standin/services/text.h"
#include "tests/standin/services_fixture.h"
#include "tests/support/quick_xor_vectors.h"

namespace standin {
namespace {

using Files = std::map<std::string, std::string>;
using testing::ElementsAre;

constexpr char kContent[] = "https://graph.microsoft.com/v1.0/me/drive/root:/a.pdf:/content";

class ServicesTest : public ServicesFixture {
 protected:
  ServicesTest() {
    const Grant grant = {.scope = "Files.ReadWrite", .resource = microsoft::kGraphResource};
    token_ = services_.OAuth("onedrive").Issue(grant).access_token;
    tree_.Put("a.pdf", "old bytes!");
  }

  ItemTree& tree_ = services_.Tree("onedrive");
};

TEST_F(ServicesTest, SeedsEveryServiceAndKeepsTheTreesApart) {
  cirrolink::WriteWholeFile(folder_ / "seed/Bücher/b.pdf", "seeded");
  std::filesystem::create_directory(folder_ / "seed/Bücher/empty");
  services_.Seed(folder_ / "seed");

  // The path differs from the seeded one in its leading slash and in case, yet it must find the
  // same file and leave its name alone: the snapshot still says Bücher/b.pdf.
  tree_.Put("/bücher/B.PDF", "changed");
  EXPECT_EQ(tree_.Snapshot(), (Files{{"a.pdf", "old bytes!"}, {"Bücher/b.pdf", "changed"}}));
  // A snapshot has files alone, so only the listing can show that the empty folder was seeded.
  EXPECT_THAT(tree_.List("Bücher"), ElementsAre("b.pdf", "empty/"));
  tree_.Remove("Bücher");
  EXPECT_EQ(tree_.used(), 10);
  EXPECT_EQ(services_.Tree("sharepoint").Snapshot(), (Files{{"Bücher/b.pdf", "seeded"}}));
}

TEST_F(ServicesTest, ATreeWithFreeNamesShowsBothNamesakes) {
  ContentStore contents(folder_ / "free");
  ItemTree tree(
      contents, [](auto serial) { return std::to_string(serial); }, ItemTree::Names::kFree);
  const Item& first = tree.Put("a", "1");
  const Item& second = tree.AddFile(tree.root(), "a", contents.Create("2"));
  EXPECT_EQ(tree.Snapshot(), (Files{{"a", "1"}, {"a (again)", "2"}}));
  EXPECT_LT(first.modified, second.modified);
}

// Names, ids, versions, times, check-outs and the values of columns: all that tells one item from
// another and one version from the next.
std::vector<std::string> DescribeItems(Services& services) {
  std::vector<std::string> described;
  for (const char* key : {"box", "googleDrive", "onedrive", "onedrivebusiness", "sharepoint"}) {
    ItemTree& tree = services.Tree(key);
    for (const auto& [path, bytes] : tree.Snapshot()) described.push_back(path + "=" + bytes);
    std::vector<const Item*> items = {&tree.root()};
    // A breadth-first walk over a list that grows under it: the children go to the end and are met
    // later. The index outlives the reallocation that insert may cause, where an iterator would
    // not; item refers to the item itself and not to the list's slot.
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& item = *items[i];
      described.push_back(std::string(key) + " " + ItemTree::PathOf(item) + " " + item.id + " " +
                          std::to_string(item.serial) + " " + std::to_string(item.version) + " " +
                          std::to_string(item.content_version) + " " +
                          std::to_string(item.created.time_since_epoch().count()) + " " +
                          std::to_string(item.modified.time_since_epoch().count()));
      items.insert(items.end(), item.children.begin(), item.children.end());
    }
  }
  microsoft::Drive& library = services.Get<microsoft::Microsoft>().Library();
  for (const char* path : {"Lease.pdf", "Signed.pdf"}) {
    described.push_back(path + (" held by " + library.CheckedOutBy(path)));
    for (const auto& [column, value] : library.FieldsOf(path)) {
      described.push_back(column + "=" + value);
    }
    for (const std::string& comment : library.Comments(path)) described.push_back(comment);
    const Item& file = library.tree().At(path);
    described.push_back(library.SeenBy(file, microsoft::kColleague).content->Read());
  }
  return described;
}

// What one run of a sandbox kept, the next serves as it stood, over files of its own.
TEST_F(ServicesTest, KeptDocumentsComeBackAsTheyStood) {
  ItemTree& box = services_.Tree("box");
  box.Put("Plans/plan.pdf", std::string(300'000, 'x'));
  box.MakeFolder("Empty");
  box.Put("Plans/nothing.pdf", "");
  services_.Keep(folder_ / "kept");  // Replaced by the second.
  box.Put("Plans/plan.pdf", "second version");
  ItemTree& drive = services_.Tree("googleDrive");
  drive.Put("Plans/a/b.pdf", "one");
  drive.AddFile(drive.At("Plans"), "a", box.At("Plans/plan.pdf").content);  // Namesakes.
  microsoft::Drive& library = services_.Get<microsoft::Microsoft>().Library();
  library.tree().Put("Lease.pdf", "published");
  // The parentheses belong to the raw literal: the value is the word with its quotes, which the
  // kept form must not lose.
  library.FieldsOf("Lease.pdf")["Region"] = R"("North")";
  library.CheckOut("Lease.pdf", microsoft::kWorkUser);
  library.tree().Put("Lease.pdf", "draft");
  library.tree().Put("Signed.pdf", "signed");
  library.CheckOut("Signed.pdf", microsoft::kWorkUser);
  library.CheckIn(library.tree().At("Signed.pdf"), "signed off");

  const std::vector<std::string> kept = DescribeItems(services_);
  services_.Keep(folder_ / "kept");
  box.Put("Plans/plan.pdf", "changed once it was kept");

  Services again(folder_ / "contents again");
  ASSERT_TRUE(again.Restore(folder_ / "kept"));
  EXPECT_EQ(DescribeItems(again), kept);
  EXPECT_EQ(again.Tree("sharepoint").Read("Lease.pdf"), "draft");
  // A new item takes an id that no kept one has, and a later time.
  const Item& added = again.Tree("box").Put("new.pdf", "new");
  // The old services give their next item the same id, so the restored ones go on from where the
  // others stood; the change to plan.pdf in between made a version and not an item.
  EXPECT_EQ(added.id, box.Put("new.pdf", "new").id);
  EXPECT_GT(added.modified, again.Tree("box").At("Plans/plan.pdf").modified);

  Services fresh(folder_ / "contents fresh");
  EXPECT_FALSE(fresh.Restore(folder_ / "nothing kept here"));
}

TEST_F(ServicesTest, AnUploadThatEndsEarlyReplacesNothingAndLeavesNoFile) {
  // Send leaves a Content-Length that it is given, so nine bytes are announced and three arrive.
  EXPECT_EQ(Send("PUT", kContent, "new", {{"Content-Length", "9"}}).status, 400);
  EXPECT_EQ(tree_.Read("a.pdf"), "old bytes!");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "contents"), {}), 1);
}

TEST_F(ServicesTest, ADownloadUnderWayKeepsItsVersion) {
  // Handle is called directly for the redirect's address, because Send would read the body at
  // once, and here it must stay unread until the file has been replaced.
  const auto reply = services_.Handle({"GET", Send("GET", kContent).headers.at("Location")});
  tree_.Put("a.pdf", "newer");
  EXPECT_EQ(reply->body->ReadAll(), "old bytes!");
  EXPECT_EQ(services_.bytes_downloaded(), 10);
}

TEST_F(ServicesTest, AFaultHitsTheNthRequestOnly) {
  struct Case {
    Fault fault;
    int status;
    bool body_arrives;
    const char* stored;
  };
  // A fault that stops the request leaves the "1" of the first PUT in place; one that spoils the
  // reply comes after the "2" was stored. The last case removes the file just before the second
  // PUT, which therefore creates it: 201 and not 200.
  const Case kCases[] = {
      {fault::NoConnection(), 0, false, "1"},
      {fault::Status(503), 503, true, "1"},
      {fault::BreakOff(), 200, false, "2"},
      {fault::Garble(), 200, true, "2"},
      {fault::Before([&] { tree_.Remove("a.pdf"); }), 201, true, "2"},
  };
  for (const Case& each : kCases) {
    SCOPED_TRACE(&each - kCases);
    // The count starts anew with each injection: the first PUT passes, the second is hit, and the
    // two requests of the redirected Get pass again.
    services_.InjectAt(2, each.fault);
    EXPECT_EQ(Send("PUT", kContent, "1").status, 200);
    const Answer hit = Send("PUT", kContent, "2");
    EXPECT_EQ(hit.status, each.status);
    EXPECT_EQ(hit.body.has_value(), each.body_arrives);
    EXPECT_EQ(Get(kContent).body, each.stored);
  }
  EXPECT_EQ(services_.fault_count(), 5);
}

TEST_F(ServicesTest, GarblesJsonButNeverADocument) {
  services_.Inject(Requests("GET"), fault::Garble());
  EXPECT_THAT(*Get("https://graph.microsoft.com/v1.0/me/drive/root").body,
              testing::Not(testing::HasSubstr("webUrl")));
  EXPECT_EQ(Get(kContent).body, "old bytes!");
}

TEST_F(ServicesTest, CutsADocumentShortWithItsFramingButNeverJson) {
  services_.Inject(Requests("GET"), fault::CutShort());
  // Half of the ten bytes arrive and the length agrees with them, so unlike a reply that breaks
  // off, this one looks complete to its reader.
  const Answer cut = Get(kContent);
  EXPECT_EQ(cut.body, "old b");
  EXPECT_EQ(ValueOf(cut.headers, "Content-Length"), "5");
  EXPECT_THAT(*Get("https://graph.microsoft.com/v1.0/me/drive/root").body,
              testing::HasSubstr("webUrl"));
}

TEST(Digest, HashesTheStandardsExamplesAndEachEdgeOfABlock) {
  // SHA-1 pads with one byte and an eight-byte length to blocks of 64: 55 bytes just fit one block
  // (55 + 1 + 8), 56 push the length into a second, and 64 fill a block and leave the padding one
  // of its own.
  const std::tuple<DigestKind, std::string, std::string_view> cases[] = {
      {DigestKind::kSha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {DigestKind::kSha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {DigestKind::kSha1, std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {DigestKind::kSha1, std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {DigestKind::kSha1, std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {DigestKind::kMd5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {DigestKind::kMd5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {DigestKind::kSha256, "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (const auto& [kind, bytes, digest] : cases) {
    EXPECT_EQ(ToHex(DigestOf(kind, bytes)), digest) << bytes.size();
  }

  // A million bytes, in pieces of ever other sizes.
  const std::string million(1'000'000, 'a');
  for (const auto& [kind, digest] :
       {std::pair(DigestKind::kSha1, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"),
        std::pair(DigestKind::kMd5, "7707d6ae4e027c70eea2a935c2296f21"),
        std::pair(DigestKind::kSha256,
                  "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0")}) {
    Digest hash(kind);
    // The sizes run 1, 3, 9 and so on to 6561, then 19683 % 9973 = 9710. They never become 0,
    // which would loop for ever, because 9973 is a prime other than 3. The last piece may reach
    // past the end, where substr cuts it.
    for (std::size_t done = 0, piece = 1; done < million.size(); piece = piece * 3 % 9973) {
      hash.Update(std::string_view(million).substr(done, piece));
      done += piece;
    }
    EXPECT_EQ(ToHex(hash.Finish()), digest);
  }
}

TEST(Digest, QuickXorGivesThePublishedVectorsInPiecesOfAnySize) {
  const auto vectors = cirrolink::testing_support::ReadQuickXorVectors();
  // Without the count, an empty list of vectors would pass with nothing tested.
  EXPECT_EQ(vectors.size(), 12);
  for (const auto& [bytes, hash] : vectors) {
    // QuickXorHash is 160 bits wide and moves 11 bits on with each byte, so its position recurs
    // every 160 bytes: pieces of 160 keep step with that cycle and pieces of 159 drift against it.
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{159}, std::size_t{160}, std::size_t{100000}}) {
      Digest digest(DigestKind::kQuickXor);
      for (std::size_t done = 0; done < bytes.size(); done += piece) {
        digest.Update(std::string_view(bytes).substr(done, piece));
      }
      EXPECT_EQ(ToBase64(digest.Finish()), hash) << bytes.size() << " bytes in pieces of " << piece;
    }
  }
}

TEST_F(ServicesTest, RefusesAndLogsWhatItDoesNotKnow) {
  // Four requests give four log entries in this order: an unknown host, a scheme other than https,
  // a broken percent escape, and one made offline, which is logged with status 0.
  Get("https://elsewhere.example.org/");
  Get("http://graph.microsoft.com/v1.0/me/drive/root");
  Get("https://graph.microsoft.com/v1.0/me/drive/root:/100%");
  services_.SetOffline();
  Get(kContent);
  const auto has_status = [](int status) { return testing::Field(&LoggedRequest::status, status); };
  EXPECT_THAT(services_.Log(),
              ElementsAre(has_status(404), has_status(400), has_status(400), has_status(0)));
}

}  // namespace
}  // namespace standin
