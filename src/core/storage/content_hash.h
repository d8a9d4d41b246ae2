// What a service states of an item's content, and the same reckoned here from the bytes.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/storage/quick_xor_hash.h"
#include "host/file.h"
#include "platform/platform.h"

namespace cirrolink {

enum class ContentHashKind { QuickXor, Sha1, Md5 };

struct ContentHash {
  ContentHashKind kind;
  std::string digest;  // Raw bytes, not text.
  bool operator==(const ContentHash&) const = default;
};

// The length of a digest of that kind, in bytes.
std::size_t DigestSize(ContentHashKind kind);

// Nothing when the text is not a digest of that kind: a wrong length, or a character that does not
// belong. Hexadecimal digits may be of either case. Base64 is the standard alphabet, its padding
// written or left out, and no bits past the digest's end.
std::optional<ContentHash> ContentHashFromHex(ContentHashKind kind, std::string_view text);
std::optional<ContentHash> ContentHashFromBase64(ContentHashKind kind, std::string_view text);

// Takes bytes of any length in pieces of any size.
class ContentHasher {
 public:
  explicit ContentHasher(ContentHashKind kind);

  void Update(std::string_view bytes);
  // Call it once, after the last Update.
  ContentHash Finish();

 private:
  ContentHashKind kind_;
  std::variant<QuickXorHash, platform::Digest> state_;
};

// Hashes the whole of `file` block by block, never holding it whole; the file keeps its position.
// Raises as the file's reads do.
ContentHash HashFile(host::FileView file, ContentHashKind kind);

}  // namespace cirrolink
