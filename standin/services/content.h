// The bytes of the services' files. They live on disk and are streamed in both directions.

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "standin/http/message.h"
#include "standin/services/digests.h"

namespace standin {

// Bytes of documents that have crossed the wire. JSON and multipart framing do not count.
struct Traffic {
  std::atomic<std::int64_t> downloaded = 0;
  std::atomic<std::int64_t> uploaded = 0;
};

// One version of a file's bytes. It is filled first and handed to an item afterwards, so an upload
// that fails replaces nothing. Its file goes when its last holder does, a download included.
// A failure of the disk throws.
class Content : public std::enable_shared_from_this<Content> {
 public:
  Content(std::filesystem::path file, std::shared_ptr<Traffic> traffic);
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;
  ~Content();

  std::int64_t size() const { return size_; }
  // There is no such file while the content is empty.
  const std::filesystem::path& file() const { return file_; }

  // Appends an uploaded body. False, with nothing appended, when it breaks off.
  [[nodiscard]] bool Receive(http::Body& body);
  void Truncate(std::int64_t size);
  // The body of a download.
  std::unique_ptr<http::Body> Send() const;

  // These are no traffic.
  void Append(std::string_view bytes);
  void CopyFrom(const std::filesystem::path& source);
  std::string Read() const;
  // The raw digest of the bytes as they are now, reckoned on the first ask after each change.
  const std::string& Hash(DigestKind kind) const;
  std::string sha1() const { return ToHex(Hash(DigestKind::kSha1)); }

 private:
  std::filesystem::path file_;
  std::shared_ptr<Traffic> traffic_;
  std::int64_t size_ = 0;
  mutable std::array<std::optional<std::string>, kDigestKinds> hashes_;
};

using ContentPtr = std::shared_ptr<const Content>;

class ContentStore {
 public:
  // Creates the folder when it is missing.
  explicit ContentStore(std::filesystem::path folder);

  std::shared_ptr<Content> Create(std::string_view bytes = {});

  Traffic& traffic() const { return *traffic_; }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<Traffic> traffic_ = std::make_shared<Traffic>();
  std::uint64_t created_ = 0;
};

}  // namespace standin
