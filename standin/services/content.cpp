/*
 * Keeps each content in a file of its own and passes it on in blocks. ContentStore hands out the
 * contents, which share one Traffic. The size in memory, not the file, tells the methods whether
 * there is anything to read, because an empty content may have no file. Each method that changes
 * the bytes drops the cached hashes first. A running download holds a share of its content, which
 * keeps the file in place until it is done.
 */
#include "standin/services/content.h"

#include <algorithm>
#include <fstream>
#include <utility>
#include <vector>

namespace standin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlockSize = 256 * 1024;

// Starting afresh at size 0 also disposes of a file that an earlier run left behind.
std::ofstream OpenAtEnd(const fs::path& file, std::int64_t size) {
  std::ofstream stream;
  // Set before the file is opened, so that a failure to open throws as well.
  stream.exceptions(std::ios::failbit | std::ios::badbit);
  stream.open(file, std::ios::binary | (size == 0 ? std::ios::trunc : std::ios::app));
  return stream;
}

class Download final : public http::Body {
 public:
  // The stream and the count read content_, as the parameter has been moved from by then. This
  // relies on content_ being declared before them.
  Download(ContentPtr content, std::shared_ptr<Traffic> traffic)
      : content_(std::move(content)),
        traffic_(std::move(traffic)),
        stream_(content_->file(), std::ios::binary),
        left_(content_->size()) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    const auto count = std::min<std::int64_t>(left_, std::ssize(buffer));
    // With nothing left the stream is not touched, so an empty content, which may have no file,
    // simply reports its end. A file shorter than its stated size counts as a failure.
    if (count > 0 && !stream_.read(buffer.data(), count)) return std::nullopt;
    left_ -= count;
    traffic_->downloaded += count;
    return static_cast<std::size_t>(count);
  }

 private:
  ContentPtr content_;  // Outlives the stream: Windows does not remove an open file.
  std::shared_ptr<Traffic> traffic_;
  std::ifstream stream_;
  std::int64_t left_;
};

}  // namespace

Content::Content(fs::path file, std::shared_ptr<Traffic> traffic)
    : file_(std::move(file)), traffic_(std::move(traffic)) {}

Content::~Content() {
  std::error_code ignored;
  fs::remove(file_, ignored);
}

bool Content::Receive(http::Body& body) {
  hashes_ = {};
  const std::int64_t start = size_;
  std::ofstream stream = OpenAtEnd(file_, size_);
  std::vector<char> block(kBlockSize);
  std::optional<std::size_t> count;
  // Both the end of the body (0) and a break (no value) stop the loop; `count` tells them apart
  // afterwards.
  while ((count = body.Read(block)).value_or(0) > 0) {
    const auto length = static_cast<std::int64_t>(*count);
    stream.write(block.data(), length);
    size_ += length;
    traffic_->uploaded += length;
  }
  stream.close();
  // The stream must be closed first, so that no buffered bytes are written after the cut. Content
  // of 100 bytes that breaks off 50 bytes into an upload goes back to 100, though the traffic
  // keeps the 50.
  if (!count) Truncate(start);
  return count.has_value();
}

void Content::Truncate(std::int64_t size) {
  // Only ever shortens. It also spares resize_file a missing file when an upload into empty
  // content breaks off at once.
  if (size >= size_) return;
  hashes_ = {};
  fs::resize_file(file_, static_cast<std::uintmax_t>(size));
  size_ = size;
}

std::unique_ptr<http::Body> Content::Send() const {
  // Needs a content owned by a shared_ptr, as Create makes it; otherwise shared_from_this throws.
  return std::make_unique<Download>(shared_from_this(), traffic_);
}

void Content::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  hashes_ = {};
  std::ofstream stream = OpenAtEnd(file_, size_);
  stream.write(bytes.data(), std::ssize(bytes));
  stream.close();
  size_ += std::ssize(bytes);
}

void Content::CopyFrom(const fs::path& source) {
  hashes_ = {};
  // copy_file fails when the target exists, while remove accepts a missing file.
  fs::remove(file_);
  fs::copy_file(source, file_);
  size_ = static_cast<std::int64_t>(fs::file_size(file_));
}

std::string Content::Read() const {
  std::string bytes(static_cast<std::size_t>(size_), '\0');
  if (size_ > 0) {
    std::ifstream stream(file_, std::ios::binary);
    stream.exceptions(std::ios::failbit | std::ios::badbit);
    stream.read(bytes.data(), size_);
  }
  return bytes;
}

const std::string& Content::Hash(DigestKind kind) const {
  std::optional<std::string>& hash = hashes_[static_cast<std::size_t>(kind)];
  if (!hash) {
    Digest digest(kind);
    if (size_ > 0) {
      std::ifstream stream(file_, std::ios::binary);
      // Only badbit throws, because a short last block sets failbit in the normal course.
      stream.exceptions(std::ios::badbit);
      std::vector<char> block(kBlockSize);
      // For 600 KiB the reads give 256, 256 and 88 KiB. The third one fails, but gcount still
      // reports its bytes, and the next gives 0 and ends the loop.
      while (stream.read(block.data(), std::ssize(block)) || stream.gcount() > 0) {
        digest.Update({block.data(), static_cast<std::size_t>(stream.gcount())});
      }
    }
    hash = digest.Finish();
  }
  return *hash;
}

ContentStore::ContentStore(fs::path folder) : folder_(std::move(folder)) {
  fs::create_directories(folder_);
}

std::shared_ptr<Content> ContentStore::Create(std::string_view bytes) {
  // Counting up before each use gives every content of this store a file name of its own, from 1
  // on.
  auto content = std::make_shared<Content>(folder_ / std::to_string(++created_), traffic_);
  content->Append(bytes);
  return content;
}

}  // namespace standin
