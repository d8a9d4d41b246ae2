// All the stand-in services behind one function from a request to a reply.

#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "standin/http/message.h"
#include "standin/services/faults.h"
#include "standin/services/service.h"

namespace standin {

struct LoggedRequest {
  std::string method;
  std::string url;
  http::Headers headers;
  std::string body;  // What the service read of it, up to 16 KiB.
  int status = 0;    // 0 when there was no connection.
};

// Its own members may be called from any thread; requests are answered one at a time. Trees and
// OAuth servers have no lock: touch them between requests, or from a fault.
class Services {
 public:
  static constexpr int kAlways = std::numeric_limits<int>::max();

  // The files' contents go into `folder`, which is created when it is missing.
  explicit Services(std::filesystem::path folder);

  // Routes by the services' public host names; any other host answers 404. A reply's body may be
  // read at leisure: later changes do not show in it.
  std::optional<http::Reply> Handle(const http::Request& request);

  // Copies a local tree into the root of every service.
  void Seed(const std::filesystem::path& folder);

  // Writes every document, and what the services know of it, into `folder`, replacing whatever
  // an earlier call left there only once all is written. Restore brings them back, in place of
  // what the services hold, and answers false when the folder holds nothing that Keep wrote.
  // Both throw when the disk fails, and Restore when what it finds is not what Keep wrote.
  void Keep(const std::filesystem::path& folder);
  bool Restore(const std::filesystem::path& folder);

  // By the connector's key, such as "sharepoint". An unknown key throws.
  ItemTree& Tree(std::string_view key) { return *StorageOf(key).tree; }
  OAuthServer& OAuth(std::string_view key) { return *StorageOf(key).oauth; }

  // A service by its class, for what only it can do.
  template <class T>
  T& Get() {
    for (const auto& service : services_) {
      if (auto* found = dynamic_cast<T*>(service.get())) return *found;
    }
    throw std::logic_error("there is no such service");
  }

  // No page of any listing is longer.
  void SetPageSize(std::size_t size);
  // Until ClearFaults, every listing goes on for ever with empty pages.
  void SetEndlessListings();
  // Until ClearFaults, links to a listing's further pages point to `host`.
  void SetNextLinkHost(std::string host);

  // Hits the next `times` requests that the filter lets through.
  void Inject(RequestFilter filter, Fault fault, int times = kAlways);
  // Hits the Nth request from now; the next one is 1. Following a redirect is a request too.
  void InjectAt(int n, Fault fault);
  // While offline, no request finds a connection.
  void SetOffline(bool offline = true);
  // Takes back every fault, and goes online.
  void ClearFaults();
  // How often an injected fault has hit.
  int fault_count() const;

  // The requests seen, oldest first.
  std::vector<LoggedRequest> Log() const;
  std::vector<LoggedRequest> Log(const RequestFilter& filter) const;
  // Of documents' content.
  std::int64_t bytes_downloaded() const { return environment_.contents.traffic().downloaded; }
  std::int64_t bytes_uploaded() const { return environment_.contents.traffic().uploaded; }
  // Empties the log and zeroes both counts of bytes.
  void ClearLog();

 private:
  struct Injection {
    RequestFilter filter;
    Fault fault;
    int times_left;
  };

  Service::Storage StorageOf(std::string_view key);
  http::Handler HandlerFor(const http::Request& request);
  http::Reply Route(const http::Request& request);

  // Recursive, so that a fault may call back.
  mutable std::recursive_mutex mutex_;
  Environment environment_;
  std::vector<std::unique_ptr<Service>> services_;
  std::vector<Injection> injections_;
  bool offline_ = false;
  int fault_count_ = 0;
  std::vector<LoggedRequest> log_;
};

}  // namespace standin
