// The stand-in of Box: its sign-in, its API, its upload host and its download host, over the tree
// of "box".

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "standin/services/service.h"

namespace standin::box {

inline const User kBoxUser = {"20339415", "Alex Rivera", "alex.rivera@example.org"};

class Box final : public Service {
 public:
  // What the body of an upload asks for.
  struct Upload;

  explicit Box(Environment& environment);

  std::vector<Storage> Storages() override { return {{"box", &tree_, &oauth_}}; }
  std::optional<http::Reply> Answer(const Call& call) override;
  void Keep(nlohmann::json& state, Shelf& shelf) const override;
  void Restore(const nlohmann::json& state, Shelf& shelf) override;

  // For tests.

  ItemTree& tree() { return tree_; }
  // Whoever asks may see the file, but not download it.
  void DenyDownload(const Item& file) { undownloadable_.insert(file.id); }
  // The largest file that the user may upload. 2 GiB at first.
  void SetMaxUploadSize(std::int64_t bytes) { max_upload_size_ = bytes; }
  // The company that the user's account belongs to; none at first.
  void SetEnterprise(std::string name) { enterprise_ = std::move(name); }
  // How often a download was begun, and how often an upload was stored.
  int download_count() const { return download_count_; }
  int upload_count() const { return upload_count_; }

 private:
  std::optional<http::Reply> Route(const Call& call);
  http::Reply RouteApi(const Call& call);
  http::Reply RouteUpload(const Call& call);
  http::Reply Token(const Call& call);
  http::Reply Revoke(const Call& call);
  // Refuses a call without a live token; answers whose it is.
  Grant Authenticate(const Call& call) const;
  bool MayDownload(const Item& item) const { return !undownloadable_.contains(item.id); }

  http::Reply Me(const Call& call, const User& user) const;
  http::Reply Describe(const Call& call, const Item& item) const;
  http::Reply ListItems(const Call& call, const Item& folder) const;
  http::Reply StartDownload(const Call& call, const Item& file);
  http::Reply SendDownload(const std::string& ticket) const;
  http::Reply Store(const Upload& upload, const std::string& file_id);

  const Environment& environment_;
  ContentStore& contents_;
  ItemTree tree_;
  OAuthServer oauth_;
  std::set<std::string> undownloadable_;
  std::int64_t max_upload_size_ = std::int64_t{2} << 30;
  std::string enterprise_;
  std::map<std::string, ContentPtr> downloads_;  // By the ticket in their address.
  int download_count_ = 0;
  int upload_count_ = 0;
};

}  // namespace standin::box
