// What the host sees of a save besides the service's tree: progress and analytics.

#include <gmock/gmock.h>

#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

using standin::AnalyticsEvent;
using standin::Document;
using testing::Contains;
using testing::ElementsAre;
using testing::Field;
using testing::Not;

class SaveTest : public StartedDiskHostTest {
 protected:
  bool Seed() {
    tree().Put("Doc.pdf", "document");
    return true;
  }

  // Takes the events from the whole journal, in the order in which they were recorded, and leaves
  // out those of other scopes.
  std::vector<AnalyticsEvent> SaveEvents() {
    std::vector<AnalyticsEvent> saves;
    for (const AnalyticsEvent& event : host().journal().analytics) {
      if (event.scope == "DocSave") saves.push_back(event);
    }
    return saves;
  }

  std::vector<std::string> ProgressTexts() {
    std::vector<std::string> texts;
    for (const auto& state : host().progress().history) {
      // Empty texts are dropped and a text that repeats the last one kept is not added again: "",
      // A, A, B, A gives A, B, A. Tests can thus expect exact texts however often the progress is
      // updated.
      if (!state.text.empty() && (texts.empty() || texts.back() != state.text)) {
        texts.push_back(state.text);
      }
    }
    return texts;
  }

  const bool seeded_ = Seed();
  const standin::RemoteAccount account_ = SignIn();
};

TEST_F(SaveTest, TheFirstSaveOfAnOpenDocumentIsCountedApart) {
  Document document = *account_.Open("/Doc.pdf");
  ASSERT_EQ(document.Replace("one"), velmora::kNoError);
  // The failed attempt must not use up the first save: the next one that succeeds still adds
  // "FirstSave" after its "Success", and the one after that adds "Success" alone.
  service().SetOffline(true);
  EXPECT_NE(document.Save(), velmora::kNoError);
  service().SetOffline(false);
  EXPECT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(document.Close(), velmora::kNoError);

  const AnalyticsEvent failure = {"DocSave", "Connector.Disk", "Failure"};
  const AnalyticsEvent success = {"DocSave", "Connector.Disk", "Success"};
  const AnalyticsEvent first = {"DocSave", "Connector.Disk", "FirstSave"};
  EXPECT_THAT(SaveEvents(), ElementsAre(failure, success, first, success));
}

TEST_F(SaveTest, ProgressNamesTheServiceAndCountsTheUpload) {
  Document document = *account_.Open("/Doc.pdf");
  EXPECT_THAT(ProgressTexts(), Contains("Downloading file from Disk..."));
  // Drops the texts of the download, since the check below expects the save's texts and no others.
  host().progress().history.clear();

  ASSERT_EQ(document.Replace("saved"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  // The first text ends in two spaces, after which the percentage is put once it is known.
  EXPECT_THAT(ProgressTexts(), ElementsAre("Saving to Disk  ", "Saving to Disk  100%"));
  EXPECT_FALSE(host().progress().state().running);
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

TEST_F(SaveTest, AFailedSaveCanBeTriedAgain) {
  Document document = *account_.Open("/Doc.pdf");
  ASSERT_EQ(document.Replace("kept"), velmora::kNoError);
  // Only the service's item turns read-only; the open document can still be changed, and the
  // refusal comes with the save.
  tree().At("Doc.pdf").read_only = true;
  EXPECT_EQ(document.Save(), velmora::kFileErrorAccessDenied);
  EXPECT_EQ(*document.ReadAll(), "kept") << "the working copy is as it was";
  tree().At("Doc.pdf").read_only = false;
  EXPECT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(tree().Read("Doc.pdf"), "kept");
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

TEST_F(SaveTest, OnlyTheFirstSaveOfANewDocumentReplacesWhatever) {
  // There is no such item yet, so the document starts with no version of the service's behind it.
  Document document = *account_.OpenOrCreate("/New.pdf");
  ASSERT_EQ(document.Replace("one"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(tree().Read("New.pdf"), "one");

  // Someone else's save between the two. The second save is bound to the version that the first
  // one wrote, which is no longer the current one.
  tree().Put("New.pdf", "theirs");
  ASSERT_EQ(document.Replace("two"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(tree().Read("New.pdf"), "theirs");
  // The three are "Doc.pdf" from Seed(), "New.pdf" and the copy.
  EXPECT_EQ(tree().Snapshot().size(), 3u) << "the second save went to a conflicted copy";
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

TEST_F(SaveTest, ADocumentOfNoKnownVersionIsSavedBesideTheItem) {
  // Must be set before the document is opened, so that it never learns which version it was read
  // from. The save then cannot tell whether the item has changed, and leaves it alone.
  service().hides_version_tags = true;
  Document document = *account_.Open("/Doc.pdf");
  ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(tree().Read("Doc.pdf"), "document");
  // The item as it was and the new content beside it.
  EXPECT_EQ(tree().Snapshot().size(), 2u);
  EXPECT_EQ(document.Close(), velmora::kNoError);
}

// Without word of the version written, what the service holds now may be someone else's.
TEST_F(SaveTest, AnUploadThatTellsNothingCachesNothing) {
  service().upload_tells_nothing = true;
  Document document = *account_.Open("/Doc.pdf");
  ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(tree().Read("Doc.pdf"), "mine");
  EXPECT_EQ(document.Close(), velmora::kNoError);

  // From here on only the traffic of the next read is counted.
  service().ClearCounts();
  EXPECT_EQ(*account_.Read("/Doc.pdf"), "mine");
  // The text alone would not show where it came from; bytes downloaded show that the service was
  // asked, not just the cache.
  EXPECT_GT(service().bytes_downloaded(), 0);
}

// Someone saves while the content is on its way: the document stands for the version that it was
// downloaded from, so that the save does not take the later one for its own.
TEST_F(SaveTest, AVersionSavedDuringTheDownloadIsNotOverwritten) {
  service().after_download = [&] {
    service().after_download = nullptr;
    tree().Put("Doc.pdf", "theirs");
  };
  Document document = *account_.Open("/Doc.pdf");
  // The hook has already put "theirs" in the tree, yet the document holds the content that was
  // sent before.
  EXPECT_EQ(*document.ReadAll(), "document");
  ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
  ASSERT_EQ(document.Save(), velmora::kNoError);
  const auto files = tree().Snapshot();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files.at("Doc.pdf"), "theirs");
  // The copy comes first in the snapshot because the names are in order and the space in "Doc ("
  // sorts before the dot in "Doc.pdf".
  EXPECT_THAT(files.begin()->first, testing::StartsWith("Doc (Ada Lovelace's Conflicted Copy "));
  EXPECT_EQ(files.begin()->second, "mine");
  EXPECT_EQ(document.Close(), velmora::kNoError);

  EXPECT_EQ(*account_.Read("/Doc.pdf"), "theirs") << "the cached copy is not taken for theirs";
}

}  // namespace
}  // namespace cirrolink
