// The stand-in of Google's sign-in and of Drive v3, with one drive: "googleDrive".

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "standin/services/service.h"

namespace standin::google {

inline const User kUser = {"104729384756102938475", "Alex Rivera", "alex.rivera@example.org"};

inline constexpr char kDriveScope[] = "https://www.googleapis.com/auth/drive";

// Chunks of a resumable upload are kept in multiples of this, all but the last.
inline constexpr std::int64_t kChunkUnit = 262'144;

class Google final : public Service {
 public:
  explicit Google(Environment& environment);

  std::vector<Storage> Storages() override;
  std::optional<http::Reply> Answer(const Call& call) override;
  void Keep(nlohmann::json& state, Shelf& shelf) const override;
  void Restore(const nlohmann::json& state, Shelf& shelf) override;

  // For tests.

  ItemTree& tree() { return tree_; }
  OAuthServer& oauth() { return oauth_; }
  // A trashed item is still there, and still listed unless a query leaves it out.
  void Trash(const Item& item) { trashed_.insert(item.id); }
  bool IsTrashed(const Item& item) const { return trashed_.contains(item.id); }
  // How a chunk that is not the last is received: its bytes are kept only up to a multiple of
  // kChunkUnit, and at most this many of them. Unlimited at first.
  void LimitChunks(std::optional<std::int64_t> bytes) { chunk_limit_ = bytes; }

 private:
  // A call of the Drive API, with its path after "/drive/v3" or "/upload/drive/v3".
  struct Request {
    const Call& call;
    std::string path;
    User user;  // Whose token came with it; nobody's for a chunk.
  };

  // Where an upload goes, and what has arrived of it.
  struct Upload {
    std::string file_id;  // Empty for a new file.
    std::string folder_id;
    std::string name;
    std::shared_ptr<Content> content;
    std::int64_t total = -1;  // Of a session, from its first chunk on.
    std::string fields;       // What the reply that ends it is to show.
    std::string stored_id;    // The file that a session has written, once it is complete.
  };

  std::optional<http::Reply> Route(const Call& call);
  http::Reply Token(const Call& call);
  http::Reply Revoke(const Call& call);
  http::Reply RouteDrive(const Request& request);
  http::Reply RouteUpload(const Request& request);

  http::Reply About(const Request& request) const;
  http::Reply List(const Request& request);
  http::Reply Get(const Request& request, const Item& item) const;
  http::Reply Media(const Item& item) const;

  http::Reply Multipart(const Request& request, Item* file);
  http::Reply StartSession(const Request& request, Item* file);
  http::Reply ReceiveChunk(const Request& request, const std::string& session_id);
  // The destination of an upload as its metadata and the query name it.
  Upload Destination(const Request& request, Item* file, const std::string& metadata);
  // Stores the upload, and answers the file that holds it.
  Item& Commit(const Upload& upload);
  http::Reply StoredReply(const Upload& upload, const Item& file, int created_status) const;

  Environment& environment_;
  ItemTree tree_;
  OAuthServer oauth_;
  std::set<std::string> trashed_;
  struct Page {
    std::string folder_id;
    std::size_t position = 0;
  };
  std::map<std::string, Page> page_tokens_;
  std::map<std::string, Upload> sessions_;
  std::optional<std::int64_t> chunk_limit_;
};

}  // namespace standin::google
