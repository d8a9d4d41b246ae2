/*
 * Keeps sign-ins in two maps: an access token leads to its refresh token, and a refresh token to a
 * user id. Issue and Refresh add entries, and Admit looks access tokens up. Lifetimes are only
 * reported: a token stays good until it is expired or revoked here.
 */
#include "tests/scenarios/disk_service.h"

#include <iterator>

namespace cirrolink::scenarios {

DiskService::DiskService(const std::filesystem::path& folder)
    : contents_(folder),
      tree_(contents_, [](std::uint64_t serial) { return "d" + std::to_string(serial); }) {}

DiskTokens DiskService::Issue() {
  const std::string serial = std::to_string(++issued_);
  DiskTokens tokens = {"access+/" + serial, "refresh+/" + serial, token_lifetime_};
  access_tokens_[tokens.access_token] = tokens.refresh_token;
  refresh_tokens_[tokens.refresh_token] = user_.id;
  return tokens;
}

DiskTokens DiskService::SignIn() { return Issue(); }

std::optional<DiskTokens> DiskService::Refresh(const std::string& refresh_token) {
  const auto grant = refresh_tokens_.find(refresh_token);
  if (offline_ || grant == refresh_tokens_.end()) return std::nullopt;
  ++refresh_count_;
  const std::string serial = std::to_string(++issued_);
  // The refresh token stays the same, so the grant's earlier access tokens remain good too.
  DiskTokens tokens = {"access+/" + serial, refresh_token, token_lifetime_};
  access_tokens_[tokens.access_token] = refresh_token;
  return tokens;
}

void DiskService::Revoke(const std::string& access_token) {
  ++revoke_count_;
  const auto grant = access_tokens_.find(access_token);
  if (grant == access_tokens_.end()) return;
  // A copy, since erase_if destroys the entry that the iterator points to.
  const std::string refresh_token = grant->second;
  std::erase_if(access_tokens_, [&](const auto& each) { return each.second == refresh_token; });
  refresh_tokens_.erase(refresh_token);
}

DiskRefusal DiskService::Admit(const std::string& access_token) const {
  ++calls_;
  // Compared after counting and ahead of the other checks, so a planned refusal wins even when
  // offline.
  if (refusal_at_ && refusal_at_->call == calls_) {
    ++calls_refused_;
    return refusal_at_->refusal;
  }
  if (offline_) return DiskRefusal::kNoConnection;
  if (!access_tokens_.contains(access_token)) return DiskRefusal::kUnauthorized;
  return DiskRefusal::kNone;
}

void DiskService::ExpireAccessTokens() { access_tokens_.clear(); }

void DiskService::RevokeAll() {
  access_tokens_.clear();
  refresh_tokens_.clear();
}

}  // namespace cirrolink::scenarios
