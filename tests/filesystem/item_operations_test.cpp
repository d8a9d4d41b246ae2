// The named item operations, as other components of the host call them.

#include <gmock/gmock.h>

#include <filesystem>

#include "host/file.h"
#include "host/protected.h"
#include "host/tables.h"
#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

using standin::Cabinet;
using standin::Document;
using standin::Pointer;
using standin::RemotePath;
using standin::Text;
using velmora::kErrorUnspecified;
using velmora::kNoError;

class ItemOperationsTest : public StartedDiskHostTest {
 protected:
  bool Seed() {
    tree().Put("Doc.pdf", "document");
    tree().Put("Plain", "no extension");
    return true;
  }

  // Seeding comes first because `doc_` is resolved from the tree through the account. Resolving
  // does not open the file, so nothing has been read when a test begins.
  const bool seeded_ = Seed();
  const standin::RemoteAccount account_ = SignIn();
  const RemotePath doc_ = *account_.Resolve("/Doc.pdf");
};

// A local file, such as another component would hand over.
host::TempFile LocalFile(std::string_view content) {
  // The file is declared outside the lambda so that it outlives Attempt. A failure is only
  // recorded, because gtest's ASSERT macros cannot be used in a function that returns a value. The
  // caller owns the result and must keep it alive while a cabinet carries its raw pointer.
  host::TempFile file;
  EXPECT_EQ(host::Attempt([&] {
              file = host::TempFile::Create(host::VelmSupport().GetTempFileSystem());
              file.Write(content);
            }),
            kNoError);
  return file;
}

// With a path, all eleven names are supported; without one, only "isFilenameValid" is, as it
// judges plain text. Names are matched by case, so "IsFilenameValid" is refused, as is an empty
// name.
TEST_F(ItemOperationsTest, TheHostIsToldWhichOperationsItMayAskFor) {
  const std::string with_path[] = {"isFilenameValid",
                                   "ensureTempFileisDifferent",
                                   "acquireLocalCopyFromPathName",
                                   "releaseLocalCopyOfPathName",
                                   "opGetConnectorAccountID",
                                   "opGetSourceConnector",
                                   "opGetSSOLinkUrl",
                                   "replaceConnectorCache",
                                   "PurgeConnectorCache",
                                   "c2paIndependentUploadOnce",
                                   "c2paDeferWriteBackOnce"};
  for (const std::string& name : with_path) {
    EXPECT_TRUE(doc_.Supports(name)) << name;
    EXPECT_EQ(account_.file_system().Supports(name), name == "isFilenameValid") << name;
  }
  for (const std::string name : {"getDocumentMimeType", "putSharedReviewFile", "IsFilenameValid",
                                 "ensureSharedReviewFolder", ""}) {
    EXPECT_FALSE(doc_.Supports(name)) << name;
  }
}

// Three things can be lacking: the path, a known operation name, or the cabinet.
TEST_F(ItemOperationsTest, AnOperationWithoutWhatItNeedsFails) {
  Cabinet parameters;
  EXPECT_EQ(account_.file_system().Perform("opGetConnectorAccountID", parameters),
            kErrorUnspecified);
  EXPECT_EQ(account_.file_system().Perform("c2paDeferWriteBackOnce", parameters),
            kErrorUnspecified);
  EXPECT_EQ(account_.file_system().Perform("noSuchOperation", parameters, doc_.get()),
            kErrorUnspecified);
  // Goes to the record directly to pass a null cabinet, where Perform is given a cabinet object.
  const velmora::ErrorCode without_cabinet = account_.file_system().Call([&](const auto& record) {
    return record.PerformItemOperation(doc_.get(), "opGetSourceConnector", nullptr);
  });
  EXPECT_EQ(without_cabinet, kErrorUnspecified);
  // Deferring needs a path but no parameters, so a null cabinet is accepted here.
  EXPECT_EQ(account_.file_system().Call([&](const auto& record) {
    return record.PerformItemOperation(doc_.get(), "c2paDeferWriteBackOnce", nullptr);
  }),
            kNoError);
}

// Answers are added to the caller's cabinet under their own keys, so two operations can share one
// cabinet. The link lookup instead takes its connector from the cabinet, so an unregistered key
// fails even though `doc_` belongs to the disk connector.
TEST_F(ItemOperationsTest, APathTellsItsAccountAndConnector) {
  Cabinet parameters;
  EXPECT_EQ(doc_.Perform("opGetConnectorAccountID", parameters), kNoError);
  EXPECT_EQ(doc_.Perform("opGetSourceConnector", parameters), kNoError);
  EXPECT_EQ(parameters.Get<std::string>("connectorAccountID"), account_.id());
  EXPECT_EQ(parameters.Get<std::string>("sourceConnector"), "disk");

  Cabinet sso = {{"sourceConnector", Text{"disk"}}};
  EXPECT_EQ(doc_.Perform("opGetSSOLinkUrl", sso), kNoError);
  EXPECT_EQ(sso.Get<std::string>("ssoLinkUrl"), "https://disk.test/");
  Cabinet unknown = {{"sourceConnector", Text{"nothing"}}};
  EXPECT_EQ(doc_.Perform("opGetSSOLinkUrl", unknown), kErrorUnspecified);
}

// The verdict depends on the connector as well as the name: "Report.pdf" passes for "disk" but
// fails for an unknown or empty connector key.
TEST_F(ItemOperationsTest, TheConnectorJudgesAFileName) {
  const struct {
    const char* name;
    const char* connector;
    bool valid;
  } kCases[] = {{"Report.pdf", "disk", true},
                {"a:b.pdf", "disk", false},
                {"", "disk", false},
                {"Report.pdf", "nothing", false},
                {"Report.pdf", "", false}};
  for (const auto& each : kCases) {
    Cabinet parameters = {{"filename", Text{each.name}}, {"sourceConnector", Text{each.connector}}};
    EXPECT_EQ(account_.file_system().Perform("isFilenameValid", parameters) == kNoError, each.valid)
        << each.name << " for " << each.connector;
  }
}

TEST_F(ItemOperationsTest, ALocalCopyKeepsTheExtensionAndGoesWhenReleased) {
  for (const std::string location : {"/Doc.pdf", "/Plain"}) {
    SCOPED_TRACE(location);
    // The same cabinet must go to both calls: acquiring leaves the copy's path in it, and
    // releasing, which is given no item path, finds the file to delete there.
    Cabinet parameters = {{"showDownloadProgress", false}};
    ASSERT_EQ(account_.Resolve(location)->Perform("acquireLocalCopyFromPathName", parameters),
              kNoError);
    const auto copy = parameters.Get<Pointer>("localFileQBPathName");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type_name, "QBPathName");
    // The address is itself the host path handle, not a pointer to one.
    const auto local_path = static_cast<velmora::HostPath>(copy->address);
    const std::filesystem::path local = host().paths().Local(nullptr, local_path);
    EXPECT_EQ(local.extension(), location == "/Doc.pdf" ? ".pdf" : "");
    EXPECT_EQ(ReadWholeFile(local), *tree().Read(location));

    EXPECT_EQ(account_.file_system().Perform("releaseLocalCopyOfPathName", parameters), kNoError);
    EXPECT_FALSE(std::filesystem::exists(local));
  }
}

// The item's name holds slashes, and what follows its last dot is "/outside". Taken over as an
// extension, that would put separators into the local path, so the copy must get no extension and
// lie directly in the temporary folder, with its content intact.
TEST_F(ItemOperationsTest, ALocalCopyTakesNoExtensionThatLeadsElsewhere) {
  // AddFile takes the name whole, where Put would read the slashes as folders; for the same reason
  // the entry is found by name in the root instead of through Resolve.
  tree().AddFile(tree().root(), "x.pdf/../../../outside", service().contents().Create("escape"));
  const auto entry = account_.Root()->Find("x.pdf/../../../outside");
  ASSERT_TRUE(entry);
  Cabinet parameters = {{"showDownloadProgress", false}};
  ASSERT_EQ(entry->path.Perform("acquireLocalCopyFromPathName", parameters), kNoError);
  const auto copy = parameters.Get<Pointer>("localFileQBPathName");
  ASSERT_TRUE(copy);
  const std::filesystem::path local =
      host().paths().Local(nullptr, static_cast<velmora::HostPath>(copy->address));
  EXPECT_EQ(local.parent_path(), host().paths().temp_folder());
  EXPECT_EQ(local.extension(), "");
  EXPECT_EQ(ReadWholeFile(local), "escape");
  EXPECT_EQ(account_.file_system().Perform("releaseLocalCopyOfPathName", parameters), kNoError);
}

// The deferral is used up by one save. The first save reports success although the service still
// holds "document", so success here does not mean uploaded; the second save sends "second" as
// usual.
TEST_F(ItemOperationsTest, ADeferredWriteBackSkipsOneSave) {
  Document document = *Document::Open(doc_);
  Cabinet parameters;
  ASSERT_EQ(doc_.Perform("c2paDeferWriteBackOnce", parameters), kNoError);

  ASSERT_EQ(document.Replace("first"), kNoError);
  EXPECT_EQ(document.Save(), kNoError);
  EXPECT_EQ(tree().Read("Doc.pdf"), "document");
  ASSERT_EQ(document.Replace("second"), kNoError);
  EXPECT_EQ(document.Save(), kNoError);
  EXPECT_EQ(tree().Read("Doc.pdf"), "second");
  EXPECT_EQ(document.Close(), kNoError);
}

// The new content is 14 bytes against the 8 of "document", so an upload limited to the old length
// would show up as cut text.
TEST_F(ItemOperationsTest, AnIndependentUploadSendsAllThatWasWritten) {
  Document document = *Document::Open(doc_);
  Cabinet parameters;
  ASSERT_EQ(doc_.Perform("c2paIndependentUploadOnce", parameters), kNoError);
  ASSERT_EQ(document.Replace("signed content"), kNoError);
  EXPECT_EQ(document.Save(), kNoError);
  EXPECT_EQ(tree().Read("Doc.pdf"), "signed content");
  EXPECT_EQ(document.Close(), kNoError);
}

TEST_F(ItemOperationsTest, TheCachedCopyCanBeReplacedAndPurged) {
  // This read puts a copy with a known version into the cache, which the replacement needs.
  ASSERT_EQ(*account_.Read("/Doc.pdf"), "document");
  const host::TempFile replacement = LocalFile("replaced");
  Cabinet replace = {{"replaceConnectorCache", Pointer{"QBFile", replacement.get()}}};
  ASSERT_EQ(doc_.Perform("replaceConnectorCache", replace), kNoError);
  // The outcome is given twice, as the error code and as a flag stored under the operation's own
  // name. Here that key also carried the input pointer, so the flag overwrites it.
  EXPECT_EQ(replace.Get<bool>("replaceConnectorCache"), true);
  // Counting restarts here, so the zero below shows that "replaced" came from the cache; the tree
  // holds "document" throughout.
  service().ClearCounts();
  EXPECT_EQ(*account_.Read("/Doc.pdf"), "replaced") << "it stands for the same version";
  EXPECT_EQ(service().bytes_downloaded(), 0);

  // The connector key alone is not enough: without an account id the purge fails and sets its flag
  // to false.
  Cabinet no_account = {{"connectorKey", std::string("disk")}};
  EXPECT_EQ(doc_.Perform("PurgeConnectorCache", no_account), kErrorUnspecified);
  EXPECT_EQ(no_account.Get<bool>("PurgeConnectorCache"), false);

  Cabinet purge = {{"connectorKey", std::string("disk")}, {"accountId", account_.id()}};
  ASSERT_EQ(doc_.Perform("PurgeConnectorCache", purge), kNoError);
  EXPECT_EQ(purge.Get<bool>("PurgeConnectorCache"), true);
  // With the cache purged, the text comes from the service again, and the byte count rises above
  // zero.
  EXPECT_EQ(*account_.Read("/Doc.pdf"), "document");
  EXPECT_GT(service().bytes_downloaded(), 0);
}

// "/Plain" was resolved but never read, so there is no version for the replacement to stand for,
// and the operation fails with its flag set to false.
TEST_F(ItemOperationsTest, NothingIsCachedForAnItemWithoutAVersion) {
  const host::TempFile replacement = LocalFile("replaced");
  const RemotePath never_opened = *account_.Resolve("/Plain");
  Cabinet replace = {{"replaceConnectorCache", Pointer{"QBFile", replacement.get()}}};
  EXPECT_EQ(never_opened.Perform("replaceConnectorCache", replace), kErrorUnspecified);
  EXPECT_EQ(replace.Get<bool>("replaceConnectorCache"), false);
}

// Passing one record under both keys is the failing case, since a document shares its working copy
// with itself. The cabinet holds bare record pointers, so both documents stay open until the
// checks are done.
TEST_F(ItemOperationsTest, TwoOpenDocumentsHaveTwoWorkingCopies) {
  Document first = *Document::Open(doc_);
  Document second = *account_.Open("/Plain");
  Cabinet parameters = {{"QBMDFile1", Pointer{"QBMDFile", first.record()}},
                        {"QBMDFile2", Pointer{"QBMDFile", second.record()}}};
  EXPECT_EQ(doc_.Perform("ensureTempFileisDifferent", parameters), kNoError);
  Cabinet same = {{"QBMDFile1", Pointer{"QBMDFile", first.record()}},
                  {"QBMDFile2", Pointer{"QBMDFile", first.record()}}};
  EXPECT_EQ(doc_.Perform("ensureTempFileisDifferent", same), kErrorUnspecified);
  EXPECT_EQ(first.Close(), kNoError);
  EXPECT_EQ(second.Close(), kNoError);
}

// Both operations fail even with a connector key and an address filled in, whether called with a
// path or without.
TEST_F(ItemOperationsTest, NoDocumentOfThisConnectorHasAMimeTypeByUrl) {
  Cabinet parameters = {{"connectorKey", std::string("disk")},
                        {"filePath", std::string("https://disk.test/items/d1")}};
  EXPECT_EQ(doc_.Perform("getDocumentMimeType", parameters), kErrorUnspecified);
  EXPECT_EQ(account_.file_system().Perform("checkSharedReviewLocation", parameters),
            kErrorUnspecified);
}

}  // namespace
}  // namespace cirrolink
