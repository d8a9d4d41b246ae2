#include "host/file.h"

#include "host/protected.h"
#include "host/stream.h"
#include "tests/support/host_test.h"

namespace cirrolink::host {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

class HostFileTest : public StartedHostTest {
 protected:
  // The file comes back by value with its position after the written bytes, so callers seek or use
  // ReadRange before reading.
  TempFile FileWith(std::string_view bytes) {
    TempFile file = TempFile::Create(nullptr);
    file.Write(bytes);
    return file;
  }
  auto TempFiles() { return host().paths().TempFiles(); }
  standin::Faults& faults() { return host().faults(); }
};

TEST_F(HostFileTest, ATempFileGoesWithItsOwnerUnlessItIsKept) {
  TempFile file = FileWith("first");
  // Assigning over a TempFile must remove the file that it held, which is why one file is left and
  // not two.
  file = FileWith("second");
  ASSERT_THAT(TempFiles(), SizeIs(1));

  const std::string new_name = *file.path().ToText() + ".pdf";
  file.MoveTo(PathFromText(new_name));
  // Keep gives up ownership. The assignment after it would otherwise remove the file under its new
  // name.
  const Path kept = file.Keep();
  file = {};
  EXPECT_EQ(kept.ToText(), new_name);
  EXPECT_EQ(ReadWholeFile(TempFiles().at(0)), "second");
  EXPECT_TRUE(kept.RemoveFile());
}

TEST_F(HostFileTest, ATempFileIsRemovedWhicheverOtherOperationFails) {
  const auto use = [] {
    TempFile file = TempFile::Create(nullptr);
    file.Write("bytes");
    file.MoveTo(NewTempPath(nullptr));
  };
  const std::int64_t before = faults().file_operations();
  ASSERT_EQ(Attempt(use), velmora::kNoError);
  // The number of file operations in one full run, the removal being the last. The loop stops one
  // short of it: with five operations, it fails the first to the fourth in turn and expects the
  // fifth to clean up.
  const std::int64_t removal = faults().file_operations() - before;

  for (std::int64_t nth = 1; nth < removal; ++nth) {
    faults().FailFileOperation(nth);
    Attempt(use);
    // Shows that the fault really fired; without this a run that never met it would pass too.
    EXPECT_EQ(faults().struck(), nth);
    EXPECT_THAT(TempFiles(), IsEmpty()) << "operation " << nth;
  }
}

TEST_F(HostFileTest, AWriteGoesOnAfterAShortOneAndFailsWithoutProgress) {
  faults().ShortenWrite(3);
  const TempFile file = FileWith("0123456789");
  EXPECT_EQ(file.ReadRange(0, 10), "0123456789");

  // A write that takes no bytes must raise, as retrying it would go on for ever.
  faults().ShortenWrite(0);
  EXPECT_EQ(Attempt([&] { file.Write("x"); }), velmora::kFileErrorWrite);
  faults().Clear();
  faults().Fail("WriteFile");
  EXPECT_EQ(Attempt([&] { file.Write("x"); }), velmora::kFileErrorWrite);
}

TEST_F(HostFileTest, AReadThatFailsOrFallsShortRaisesAndKeepsThePosition) {
  const TempFile file = FileWith("0123456789");
  file.Seek(4);
  // Two bytes remain from offset 8 of ten, so asking for three falls short.
  EXPECT_EQ(Attempt([&] { file.ReadRange(8, 3); }), velmora::kFileErrorIo);
  for (const bool raise : {false, true}) {
    faults().Fail("ReadFile", {.nth = 1, .raise = raise});
    EXPECT_EQ(Attempt([&] { file.ReadRange(0, 3); }), velmora::kFileErrorIo);
  }
  EXPECT_EQ(file.Position(), 4);
}

TEST_F(HostFileTest, BlocksAddUpToTheWholeFile) {
  // An empty file, then sizes just below, at and beyond multiples of 4096; 8193 is twice 4096 and
  // one more.
  for (const std::size_t size : {0, 4095, 4096, 8193}) {
    std::string bytes(size, '\0');
    // 251 does not divide 4096, so byte 4096 holds 80 and not 0, and a block that was repeated or
    // swapped would show.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    std::string copy;
    ForEachBlock(FileWith(bytes), [&](std::string_view block) { copy += block; });
    EXPECT_TRUE(copy == bytes) << size;
  }
}

TEST_F(HostFileTest, PositionsReachBeyondFourGibibytes) {
  // 5 GiB does not fit in 32 bits; cut to them it would become 1 GiB.
  constexpr std::int64_t kFar = std::int64_t{5} << 30;
  const TempFile file = FileWith("near");
  file.Seek(kFar);
  file.Write("far");
  EXPECT_EQ(file.Size(), kFar + 3);
  EXPECT_EQ(OpenFile(file.path(), velmora::kOpenRead).ReadRange(kFar, 3), "far");
}

TEST_F(HostFileTest, AFolderListsOnlyItsFilesAndGoesOnlyWhenEmpty) {
  const Path folder = ChildOf(UserDataFolder(), "dossier é");
  ASSERT_TRUE(ChildOf(folder, "inner").CreateFolder());
  const Path file = ChildOf(folder, "file");
  ASSERT_TRUE(OpenFile(file, kReadWriteCreate));

  const std::vector<Path> files = FilesIn(folder);
  ASSERT_THAT(files, SizeIs(1));
  EXPECT_EQ(files[0].ToText(), file.ToText());
  EXPECT_FALSE(folder.RemoveFolder());
  // The order matters: the folder can go only after both of its children.
  EXPECT_TRUE(file.RemoveFile() && ChildOf(folder, "inner").RemoveFolder() &&
              folder.RemoveFolder());
  EXPECT_FALSE(folder.Exists());
}

// A reply is read up to a bound that stands for the memory that it may take.
TEST_F(HostFileTest, AStreamReadUpToItsLimitTakesNoMoreMemoryThanThat) {
  constexpr std::size_t kLimit = 600'000;
  const TempFile file = FileWith(std::string(std::size_t{1} << 20, 'x'));
  const std::string bytes = OpenFileStream(file).ReadAll(kLimit);
  EXPECT_EQ(bytes.size(), kLimit);
  // Growth by doubling could pass the size check and still reserve well over the limit.
  EXPECT_LE(bytes.capacity(), kLimit);
}

TEST_F(HostFileTest, AStreamErrorNeverPassesForItsEnd) {
  const TempFile file = FileWith(std::string(10000, 'x'));
  EXPECT_THAT(OpenFileStream(file).ReadAll(), SizeIs(10000));
  // The second read fails, after the first has delivered data, so taking the error for the end
  // would give a shorter text and no error.
  faults().Fail("ReadFile", {.nth = 2});
  EXPECT_EQ(Attempt([&] { OpenFileStream(file).ReadAll(); }), velmora::kFileErrorIo);

  const auto throws = [](std::span<char>) -> std::size_t { throw std::bad_alloc(); };
  EXPECT_EQ(Attempt([&] { OpenProcStream(throws).ReadAll(); }), velmora::kFileErrorIo);
}

TEST_F(HostFileTest, AStreamsReaderIsDestroyedAlsoWhenTheHostRefusesIt) {
  const auto state = std::make_shared<std::size_t>(0);
  // The reader holds a copy of the shared state, so a use count of 1 at the end proves that no
  // reader survived.
  const auto open = [&] { OpenProcStream([state](std::span<char>) { return *state; }); };
  EXPECT_EQ(Attempt(open), velmora::kNoError);
  faults().Fail("OpenProcStream");
  EXPECT_EQ(Attempt(open), velmora::kErrorNoMemory);
  EXPECT_EQ(state.use_count(), 1);
}

}  // namespace
}  // namespace cirrolink::host
