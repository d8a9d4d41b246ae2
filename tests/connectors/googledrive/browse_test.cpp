#include "connectors/googledrive/gdrive_metadata.h"
#include "standin/http/url.h"
#include "standin/services/faults.h"
#include "tests/connectors/googledrive/gdrive_fixture.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using testing::Optional;
namespace fault = standin::fault;

class GDriveBrowseTest : public GDriveTest {
 protected:
  GDriveBrowseTest() { StartSignedIn(); }

  // Every child, as GetChild hands them out; nothing when a page fails.
  std::optional<std::vector<std::string>> Names(AssetMetadata& folder) {
    std::vector<std::string> names;
    // A null child with a Success result ends the walk. A failure discards the names gathered so
    // far, so that a listing cut off halfway cannot pass for a short one.
    for (std::uint32_t index = 0;; ++index) {
      const auto [result, child] = folder.GetChild(index, auth(), false);
      if (result != StorageResult::Success) return std::nullopt;
      if (!child) return names;
      EXPECT_EQ(child->GetVersionTag(), "");
      EXPECT_TRUE(child->IsStale());
      names.push_back(child->GetItemName());
    }
  }

  AssetMetadataPtr Metadata(const AssetURI& uri) {
    AssetMetadataPtr metadata;
    EXPECT_EQ(drive().GetMetadata(auth(), uri, metadata, true), StorageResult::Success);
    return metadata;
  }

  std::string Download(const AssetURI& uri, StorageResult expected = StorageResult::Success) {
    std::string bytes;
    // The temporary file is made and read inside the attempt, and only its bytes leave it. A
    // download that leaves the file unset gives an empty string.
    EXPECT_EQ(host::Attempt([&] {
                host::TempFile file;
                EXPECT_EQ(drive().Download(auth(), uri, file, nullptr, {}), expected);
                if (file) bytes = file.ReadRange(0, static_cast<std::size_t>(file.Size()));
              }),
              0);
    return bytes;
  }
};

TEST_F(GDriveBrowseTest, TheRootIsMyDriveAndItsIdIsAskedForOnce) {
  // The first request fails, which yields the placeholder id "0". That answer is not kept: the
  // second call asks again, and its real id then serves both IsRootUri checks, so two requests are
  // sent in all.
  services_.InjectAt(1, fault::Status(500));
  EXPECT_EQ(drive().GetRootUri(auth()), AssetURI({.id = "0", .is_folder = true}));

  const AssetURI root({.id = tree().root().id, .name = "My Drive", .is_folder = true});
  EXPECT_EQ(drive().GetRootUri(auth()), root);
  EXPECT_TRUE(drive().IsRootUri(auth(), root));
  EXPECT_FALSE(drive().IsRootUri(auth(), AssetURI({.id = tree().root().id})));
  EXPECT_EQ(Sent("GET", "files/root").size(), 2u);
  EXPECT_EQ(drive().GetRootUri(nullptr), std::nullopt);
}

// Names that a path would split, or that occur twice, are items of their own.
standin::Item& AddFile(standin::ItemTree& tree, standin::Item& folder, const std::string& name,
                       std::string_view bytes = "%PDF") {
  // Put takes a path, in which a slash separates folders, so the content is stored under a passing
  // name and the item is then added to the folder with its name as it stands.
  const standin::ContentPtr content = tree.Put("staging", bytes).content;
  tree.Remove("staging");
  return tree.AddFile(folder, name, content);
}

TEST_F(GDriveBrowseTest, AListingGoesOnPastShortAndEmptyPagesAndSkipsTheTrash) {
  standin::Item& folder = tree().MakeFolder("docs");
  for (const char* name :
       {"gone 1", "gone 2", "a.pdf", "same.pdf", "same.pdf", "x/y.pdf", "gone"}) {
    const standin::Item& file = AddFile(tree(), folder, name);
    if (std::string_view(name).starts_with("gone")) google_.Trash(file);
  }
  // The service cuts its pages before the trash is left out, so seven files make pages of 2, 2, 2
  // and 1. The first holds only "gone 1" and "gone 2" and the last only "gone": both arrive empty,
  // and four live names take four requests.
  services_.SetPageSize(2);

  const auto all = ElementsAre("a.pdf", "same.pdf", "same.pdf", "x/y.pdf");
  const AssetMetadataPtr listing = Metadata(UriOf(folder));
  EXPECT_THAT(Names(*listing), Optional(all));
  EXPECT_EQ(Sent("GET", "files?q=").size(), 4u);

  // A copy lists on its own. A page that cannot be had is no end of the listing, and the listing
  // goes on as it was.
  const AssetMetadataPtr copy = drive().CloneMetadata(*Metadata(UriOf(folder)));
  ASSERT_NE(copy, nullptr);
  // The first page is empty and is asked for without a token, so index 1, the first "same.pdf",
  // needs the second page, which fails. The fault is spent after one use.
  services_.Inject(standin::Requests("GET", "pageToken="), fault::Status(503), 1);
  EXPECT_EQ(copy->GetChild(1, auth(), false).result, StorageResult::ServerError);
  EXPECT_THAT(Names(*copy), Optional(all));
}

TEST_F(GDriveBrowseTest, NeitherAFolderIdNorAPageTokenCanChangeTheQuery) {
  const GDriveHTTPChildRequest request(auth(), R"(a' or 'b\)", "~!+/=&x");
  // The URL is decoded as a server would do it. A bare "&" in the token would start another
  // parameter and a bare "+" would arrive as a space; a bare quote in the id would end the string
  // inside the query.
  const auto url = standin::http::Url::Parse(request.GetUrl());
  ASSERT_TRUE(url.has_value());
  const auto query = standin::http::DecodeForm(url->query);
  ASSERT_TRUE(query.has_value());
  EXPECT_EQ(query->at("q"), R"('a\' or \'b\\' in parents and trashed=false)");
  EXPECT_EQ(query->at("pageToken"), "~!+/=&x");
}

TEST_F(GDriveBrowseTest, AnItemIsDescribedAsDriveHasIt) {
  standin::Item& folder = tree().MakeFolder("docs");
  standin::Item& file = AddFile(tree(), folder, "a \"quoted\" name.pdf", "12345");
  file.read_only = true;

  const AssetMetadataPtr metadata = Metadata(UriOf(file));
  EXPECT_EQ(metadata->GetUri(), UriOf(file));
  EXPECT_EQ(metadata->GetParentUri(), AssetURI({.id = folder.id, .is_folder = true}));
  EXPECT_EQ(metadata->GetMimeType(), "application/pdf");
  EXPECT_THAT(metadata->GetVersionTag(), testing::StartsWith(standin::FormatTime(file.modified)));
  const velmora::HostItemPropsRecord props = metadata->GetItemProps();
  EXPECT_TRUE(props.exists);
  EXPECT_FALSE(props.is_folder);
  EXPECT_TRUE(props.read_only);
  EXPECT_EQ(props.file_size_low, 5u);
  EXPECT_TRUE(Metadata(UriOf(folder))->GetItemProps().is_folder);
  EXPECT_EQ(Metadata(UriOf(tree().root()))->GetParentUri(), std::nullopt);

  AssetMetadataPtr none;
  // A trashed file answers like an id that does not exist, while a URI without an id is a bad
  // request. None of the four failing calls may fill in `none`.
  google_.Trash(file);
  EXPECT_EQ(drive().GetMetadata(auth(), UriOf(file), none, false), StorageResult::NotFound);
  EXPECT_EQ(drive().GetMetadata(auth(), AssetURI({.id = "missing"}), none, false),
            StorageResult::NotFound);
  EXPECT_EQ(drive().GetMetadata(auth(), AssetURI({.name = "a.pdf"}), none, false),
            StorageResult::BadRequest);
  services_.Inject(standin::Requests("GET", "files/"), fault::Garble(), 1);
  EXPECT_EQ(drive().GetMetadata(auth(), UriOf(folder), none, false), StorageResult::Failure);
  EXPECT_EQ(none, nullptr);
}

TEST_F(GDriveBrowseTest, ABinaryFileStatesTheMd5OfItsContent) {
  standin::Item& file = AddFile(tree(), tree().root(), "a.pdf", "12345");
  ContentHasher md5(ContentHashKind::Md5);
  md5.Update("12345");
  EXPECT_EQ(Metadata(UriOf(file))->GetContentHash(), md5.Finish());
  EXPECT_EQ(Metadata(UriOf(tree().MakeFolder("docs")))->GetContentHash(), std::nullopt);
}

TEST(GDriveContentHashTest, ReadsTheMd5OfABinaryFileAndNoneThatIsNotADigest) {
  const auto md5 = ContentHashFromHex(ContentHashKind::Md5, "900150983cd24fb0d6963f7d28e17f72");
  // Letter case makes no difference, but the digest must have 32 hex digits: the 30 digits of the
  // third row and the text of the fourth give none. The last two rows hold a valid digest that is
  // ignored because of their MIME type.
  const std::pair<std::string, std::optional<ContentHash>> kItems[] = {
      {R"({"id":"1","mimeType":"application/pdf","md5Checksum":"900150983cd24fb0d6963f7d28e17f72"})",
       md5},
      {R"({"id":"1","mimeType":"application/pdf","md5Checksum":"900150983CD24FB0D6963F7D28E17F72"})",
       md5},
      {R"({"id":"1","mimeType":"application/pdf","md5Checksum":"900150983cd24fb0d6963f7d28e17f"})",
       std::nullopt},
      {R"({"id":"1","mimeType":"application/pdf","md5Checksum":"kAFQmDzST7DWlj99KOF/cg=="})",
       std::nullopt},
      {R"({"id":"1","mimeType":"application/pdf"})", std::nullopt},
      {R"({"id":"2","mimeType":"application/vnd.google-apps.document","md5Checksum":"900150983cd24fb0d6963f7d28e17f72"})",
       std::nullopt},
      {R"({"id":"3","mimeType":"application/vnd.google-apps.folder","md5Checksum":"900150983cd24fb0d6963f7d28e17f72"})",
       std::nullopt},
  };
  for (const auto& [json, hash] : kItems) {
    SCOPED_TRACE(json);
    EXPECT_EQ(ReadGDriveFile(ParseJsonDocument(json)).GetContentHash(), hash);
  }
}

TEST_F(GDriveBrowseTest, ADownloadFollowsRedirectsButTakesTheTokenOnlyToGoogle) {
  const std::string bytes = Bytes(100'000);
  const standin::Item& file = tree().Put("a.pdf", bytes);
  EXPECT_EQ(Download(UriOf(file)), bytes);
  EXPECT_EQ(Download(AssetURI({.name = "a.pdf"}), StorageResult::BadRequest), "");

  // The host now hands a 302 over instead of following it, so the connector has to follow it and
  // decide where the token goes.
  host().web().follow_redirects = false;
  const std::string content_url =
      "https://www.googleapis.com/drive/v3/files/" + file.id + "?alt=media";
  services_.InjectAt(1, fault::Canned(302, "", {{"Location", content_url}}));
  EXPECT_EQ(Download(UriOf(file)), bytes);
  for (const auto& request : services_.Log())
    EXPECT_TRUE(request.headers.contains("Authorization"));

  // Where the service's content domain is the target, the token goes along.
  for (const auto& [target, with_token] :
       {std::pair("https://doc-0s.googleusercontent.com/a", true),
        std::pair("https://elsewhere.example.com/a", false),
        std::pair("https://googleusercontent.com.example.com/a", false)}) {
    // The third target begins like the content domain but ends in another one, so the end of the
    // host name has to decide. The targets hold no file, hence NotFound, yet the log shows what
    // was sent to them.
    services_.ClearLog();
    services_.InjectAt(1, fault::Canned(302, "", {{"Location", target}}));
    Download(UriOf(file), StorageResult::NotFound);
    const auto log = services_.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].url, target);
    EXPECT_EQ(log[1].headers.contains("Authorization"), with_token) << target;
  }

  services_.ClearLog();
  // The fault has no limit, so each redirect leads to the next. The connector gives up after the
  // first request and five redirects.
  services_.Inject(standin::Requests("GET"), fault::Canned(302, "", {{"Location", content_url}}));
  Download(UriOf(file), StorageResult::Failure);
  EXPECT_EQ(services_.Log().size(), 6u);
}

}  // namespace
}  // namespace cirrolink
