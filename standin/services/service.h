// What a stand-in service implements. Each lives in a folder of its own and is listed in the
// constructor of Services.

#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/http/message.h"
#include "standin/http/url.h"
#include "standin/services/content.h"
#include "standin/services/item_tree.h"
#include "standin/services/oauth_server.h"
#include "standin/services/text.h"

namespace standin {

// An https request whose address is well-formed.
struct Call {
  const std::string& method;
  const http::Url& url;
  const http::Form& query;
  const http::Headers& headers;
  // Empty when the request has none. It breaks off when it is not as long as the request says.
  http::Body& body;

  // Both are empty when there is none.
  std::string Query(const std::string& key) const { return ValueOf(query, key); }
  std::string Header(const std::string& name) const { return ValueOf(headers, name); }

  bool HasType(std::string_view type) const {
    return http::ToLower(Header("Content-Type")).starts_with(type);
  }

  // Nothing unless the body is a form and says so.
  std::optional<http::Form> ReadForm() const {
    const auto text = body.ReadAll();
    if (!text || !HasType("application/x-www-form-urlencoded")) return std::nullopt;
    return http::DecodeForm(*text);
  }
};

// What all services share. It outlives them.
struct Environment {
  ContentStore contents;
  // No page of a listing is longer, whatever the request asks for.
  std::size_t page_limit = std::numeric_limits<std::size_t>::max();
  // A hostile service, as a test may want one. Listings never end: past their last entry come empty
  // pages, each pointing to another.
  bool endless_listings = false;
  // Links to a listing's further pages point to this host, when it is not empty.
  std::string next_link_host;
};

class Service {
 public:
  // What a connector of the plug-in sees of a service.
  struct Storage {
    std::string_view key;  // The connector's.
    ItemTree* tree;
    OAuthServer* oauth;
  };

  virtual ~Service() = default;

  virtual std::vector<Storage> Storages() = 0;
  // Nothing when the host is not one of this service's.
  virtual std::optional<http::Reply> Answer(const Call& call) = 0;

  // What outlives a restart of the sandbox: the documents and what the service knows of them, as
  // members of `state` that no other service writes. Sign-ins and unfinished transfers end.
  virtual void Keep(nlohmann::json& state, Shelf& shelf) const = 0;
  // From a state that Keep wrote; a service finds nothing of its own in an empty one.
  virtual void Restore(const nlohmann::json& state, Shelf& shelf) = 0;
};

}  // namespace standin
