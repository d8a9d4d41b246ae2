// The service behind the disk connector: one drive whose files live in a folder, the users who may
// sign in to it, their tokens, and what a test can make go wrong. The connector calls it directly,
// as a real one would call its service over the network.

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "standin/services/content.h"
#include "standin/services/item_tree.h"

namespace cirrolink::scenarios {

struct DiskUser {
  std::string id;
  std::string name;
};

struct DiskTokens {
  std::string access_token;
  std::string refresh_token;
  std::chrono::seconds lifetime;
};

// Why the service refused a call.
enum class DiskRefusal { kNone, kNoConnection, kUnauthorized };

class DiskService {
 public:
  explicit DiskService(const std::filesystem::path& folder);

  standin::ItemTree& tree() { return tree_; }
  standin::ContentStore& contents() { return contents_; }

  // Sign-in and tokens.

  const DiskUser& user() const { return user_; }
  void SignInAs(DiskUser user) { user_ = std::move(user); }
  DiskTokens SignIn();
  // Nothing when the refresh token is not good.
  std::optional<DiskTokens> Refresh(const std::string& refresh_token);
  void Revoke(const std::string& access_token);
  // Whether a call with this access token may go ahead. Every connector operation asks once.
  DiskRefusal Admit(const std::string& access_token) const;

  int refresh_count() const { return refresh_count_; }
  // Whether the connector says that its accounts sign in with OAuth, as the five do. The disk
  // signs them in without, so this is only set once they are.
  bool claims_oauth() const { return claims_oauth_; }
  void ClaimOAuth(bool claim = true) { claims_oauth_ = claim; }
  int revoke_count() const { return revoke_count_; }

  // Faults.

  void SetOffline(bool offline) { offline_ = offline; }
  // Refuses the Nth call from now; the next one is 1.
  void RefuseAt(int n, DiskRefusal refusal) { refusal_at_ = {calls_ + n, refusal}; }
  void ClearRefusal() { refusal_at_.reset(); }
  int calls() const { return calls_; }
  int calls_refused() const { return calls_refused_; }
  // The access tokens issued so far are refused; the refresh tokens stay good.
  void ExpireAccessTokens();
  // Every token issued so far is refused.
  void RevokeAll();

  // Listings.

  std::size_t page_size() const { return page_size_; }
  void SetPageSize(std::size_t size) { page_size_ = size; }
  int pages_served() const { return pages_served_; }
  void CountPage() { ++pages_served_; }
  // The page of that number, counted from 1 with pages_served, fails as a server error would.
  std::optional<int> failing_page;
  // Every page links to itself, as a broken service might.
  bool repeats_page_links = false;

  // Services that keep back what the file system would like to know.
  bool hides_version_tags = false;
  bool upload_tells_nothing = false;  // About the version that it wrote.

  // Stated of each file beyond the size of its content. The service gives no hash of content.
  std::int64_t stated_size_excess = 0;

  // What a download answers once it has written the content, as a StorageResult number. A
  // service may say "not modified" (11) with the content there all the same.
  int download_answer = 0;

  // Runs when a download is asked for, before the service looks at the item.
  std::function<void()> before_download;
  // Runs when a download has its content, before the connector answers. Another user's change
  // here is one that the downloaded content has not seen.
  std::function<void()> after_download;

  // Bytes of documents moved.

  std::int64_t bytes_downloaded() const { return bytes_downloaded_; }
  std::int64_t bytes_uploaded() const { return bytes_uploaded_; }
  void CountDownload(std::int64_t bytes) { bytes_downloaded_ += bytes; }
  void CountUpload(std::int64_t bytes) { bytes_uploaded_ += bytes; }
  void ClearCounts() { bytes_downloaded_ = bytes_uploaded_ = pages_served_ = 0; }

 private:
  DiskTokens Issue();

  standin::ContentStore contents_;
  standin::ItemTree tree_;
  DiskUser user_ = {"u-ada", "Ada Lovelace"};
  const std::chrono::seconds token_lifetime_{3600};
  // A sign-in's grant is its refresh token; revoking one of its tokens revokes the grant.
  std::map<std::string, std::string> access_tokens_;   // Token, grant.
  std::map<std::string, std::string> refresh_tokens_;  // Token, user id.
  int issued_ = 0;
  int refresh_count_ = 0;
  int revoke_count_ = 0;
  bool offline_ = false;
  struct Refusal {
    int call;
    DiskRefusal refusal;
  };
  std::optional<Refusal> refusal_at_;
  // Counted by Admit, which is a question to the service and not a change of it.
  mutable int calls_ = 0;
  mutable int calls_refused_ = 0;
  bool claims_oauth_ = false;
  std::size_t page_size_ = std::numeric_limits<std::size_t>::max();
  int pages_served_ = 0;
  std::int64_t bytes_downloaded_ = 0;
  std::int64_t bytes_uploaded_ = 0;
};

}  // namespace cirrolink::scenarios
