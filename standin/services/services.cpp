#include "standin/services/services.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <utility>

#include "standin/services/box/box.h"
#include "standin/services/google/google.h"
#include "standin/services/json.h"
#include "standin/services/microsoft/microsoft.h"
#include "standin/services/replies.h"

namespace standin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLoggedBodySize = 16 * 1024;
constexpr char kStateFile[] = "state.json";

// A request's body as a server receives it: held to its "Content-Length", and noted for the log.
class IncomingBody final : public http::Body {
 public:
  IncomingBody(const http::Request& request, std::string& noted)
      : source_(request.body),
        declared_(ParseCount(ValueOf(request.headers, "Content-Length")).value_or(kUndeclared)),
        noted_(noted) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    const auto count = source_ ? source_->Read(buffer) : 0;
    if (!count) return std::nullopt;
    received_ += static_cast<std::int64_t>(*count);
    noted_.append(buffer.data(), std::min(*count, kLoggedBodySize - noted_.size()));
    if (*count == 0 && declared_ != kUndeclared && received_ != declared_) return std::nullopt;
    return count;
  }

 private:
  static constexpr std::int64_t kUndeclared = -1;

  http::Body* source_;
  std::int64_t declared_;
  std::int64_t received_ = 0;
  std::string& noted_;
};

void CopyInto(ItemTree& tree, const std::string& path, const fs::path& folder) {
  const std::set<fs::directory_entry> entries(fs::directory_iterator(folder), {});
  for (const fs::directory_entry& entry : entries) {
    const std::u8string name = entry.path().filename().u8string();
    const std::string child = path + "/" + std::string(name.begin(), name.end());
    if (entry.is_regular_file()) {
      tree.PutCopy(child, entry.path());
    } else if (entry.is_directory() && !entry.is_symlink()) {
      tree.MakeFolder(child);
      CopyInto(tree, child, entry.path());
    }
  }
}

}  // namespace

Services::Services(fs::path folder) : environment_{ContentStore(std::move(folder))} {
  services_.push_back(std::make_unique<microsoft::Microsoft>(environment_));
  services_.push_back(std::make_unique<box::Box>(environment_));
  services_.push_back(std::make_unique<google::Google>(environment_));
}

std::optional<http::Reply> Services::Handle(const http::Request& request) {
  const std::lock_guard lock(mutex_);
  LoggedRequest entry = {request.method, request.url, request.headers};
  IncomingBody body(request, entry.body);

  std::optional<http::Reply> reply;
  if (!offline_) reply = HandlerFor(request)({request.method, request.url, request.headers, &body});

  if (reply) entry.status = reply->status;
  log_.push_back(std::move(entry));
  return reply;
}

void Services::Seed(const fs::path& folder) {
  const std::lock_guard lock(mutex_);
  for (const auto& service : services_) {
    for (const Service::Storage& storage : service->Storages()) CopyInto(*storage.tree, "", folder);
  }
}

void Services::Keep(const fs::path& folder) {
  const std::lock_guard lock(mutex_);
  const fs::path next = fs::path(folder) += ".new";
  const fs::path old = fs::path(folder) += ".old";
  fs::remove_all(next);
  {
    Shelf shelf(environment_.contents, next);
    Json state = Json::object();
    for (const auto& service : services_) service->Keep(state, shelf);
    std::ofstream file;
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file.open(next / kStateFile, std::ios::binary);
    file << state.dump(1);
    file.close();
  }
  // Until the second rename, Restore finds the earlier state in `old`.
  fs::remove_all(old);
  if (fs::exists(folder)) fs::rename(folder, old);
  fs::rename(next, folder);
  fs::remove_all(old);
}

bool Services::Restore(const fs::path& folder) {
  const std::lock_guard lock(mutex_);
  const fs::path old = fs::path(folder) += ".old";
  const fs::path& kept = fs::exists(folder / kStateFile) ? folder : old;
  if (!fs::exists(kept / kStateFile)) return false;
  std::ifstream file(kept / kStateFile, std::ios::binary);
  const Json state = Json::parse(file, nullptr, false);
  if (!state.is_object()) throw std::runtime_error((kept / kStateFile).string() + " is no JSON");
  Shelf shelf(environment_.contents, kept);
  for (const auto& service : services_) service->Restore(state, shelf);
  return true;
}

void Services::SetPageSize(std::size_t size) {
  const std::lock_guard lock(mutex_);
  environment_.page_limit = size;
}

void Services::SetEndlessListings() {
  const std::lock_guard lock(mutex_);
  environment_.endless_listings = true;
}

void Services::SetNextLinkHost(std::string host) {
  const std::lock_guard lock(mutex_);
  environment_.next_link_host = std::move(host);
}

void Services::Inject(RequestFilter filter, Fault fault, int times) {
  const std::lock_guard lock(mutex_);
  injections_.push_back({std::move(filter), std::move(fault), times});
}

void Services::InjectAt(int n, Fault fault) {
  Inject([n](const http::Request&) mutable { return --n == 0; }, std::move(fault), 1);
}

void Services::SetOffline(bool offline) {
  const std::lock_guard lock(mutex_);
  offline_ = offline;
}

void Services::ClearFaults() {
  const std::lock_guard lock(mutex_);
  injections_.clear();
  offline_ = false;
  environment_.endless_listings = false;
  environment_.next_link_host.clear();
}

int Services::fault_count() const {
  const std::lock_guard lock(mutex_);
  return fault_count_;
}

std::vector<LoggedRequest> Services::Log() const {
  const std::lock_guard lock(mutex_);
  return log_;
}

std::vector<LoggedRequest> Services::Log(const RequestFilter& filter) const {
  std::vector<LoggedRequest> log = Log();
  std::erase_if(log, [&](const LoggedRequest& entry) {
    return !filter({entry.method, entry.url, entry.headers});
  });
  return log;
}

void Services::ClearLog() {
  const std::lock_guard lock(mutex_);
  log_.clear();
  environment_.contents.traffic().downloaded = 0;
  environment_.contents.traffic().uploaded = 0;
}

Service::Storage Services::StorageOf(std::string_view key) {
  for (const auto& service : services_) {
    for (const Service::Storage& storage : service->Storages()) {
      if (storage.key == key) return storage;
    }
  }
  throw std::logic_error("no service has the key " + std::string(key));
}

// The services, wrapped in every fault that is due for this request.
http::Handler Services::HandlerFor(const http::Request& request) {
  http::Handler handler = [this](const http::Request& routed) { return Route(routed); };
  for (Injection& injection : injections_) {
    if (injection.times_left == 0 || !injection.filter(request)) continue;
    --injection.times_left;
    ++fault_count_;
    handler = [fault = injection.fault, serve = handler](const http::Request& hit) {
      return fault(hit, serve);
    };
  }
  return handler;
}

http::Reply Services::Route(const http::Request& request) {
  const auto url = http::Url::Parse(request.url);
  const auto query = url ? http::DecodeForm(url->query) : std::nullopt;
  if (!query || url->scheme != "https" || !http::Decode(url->path)) {
    return TextReply(400, "<h2>Bad Request - Invalid URL</h2>", "text/html");
  }
  const auto no_body = http::MakeBody({});
  const Call call = {request.method, *url, *query, request.headers,
                     request.body ? *request.body : *no_body};
  try {
    for (const auto& service : services_) {
      if (auto reply = service->Answer(call)) return std::move(*reply);
    }
  } catch (const std::exception& error) {
    return TextReply(500, error.what());
  }
  return TextReply(404, "No service lives at " + url->host + ".");
}

}  // namespace standin
