/*
 * Turns a request into a libcurl transfer and hands the reply back with that transfer as its body.
 * Start runs the exchange until the final headers are in; from then on it moves only while Read is
 * called, so the reader sets the pace of the network. Both go through DriveUntil, and the
 * callbacks that libcurl makes from there pass data on through the transfer's members. When the
 * body is destroyed, its multi handle goes back to the shared pool, with its connections ready for
 * a later call.
 */
#include "standin/curl/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace standin {
namespace {

constexpr long kBufferSize = 256 * 1024;
constexpr long kKeptConnections = 16;
constexpr std::chrono::milliseconds kCancelCheckInterval{100};

template <auto Release>
struct Releaser {
  void operator()(auto* handle) const { Release(handle); }
};
using Easy = std::unique_ptr<CURL, Releaser<curl_easy_cleanup>>;
using Multi = std::unique_ptr<CURLM, Releaser<curl_multi_cleanup>>;
using List = std::unique_ptr<curl_slist, Releaser<curl_slist_free_all>>;

void Append(List& list, const std::string& line) {
  curl_slist* head = curl_slist_append(list.get(), line.c_str());
  if (!head) throw std::bad_alloc();
  // Only the first append changes the head. A reset on a later one would free the list that was
  // just extended.
  if (!list) list.reset(head);
}

// Connections live in multi handles. Each transfer borrows one for itself, so that driving it never
// piles up the body of another whose reader is not ready.
class Connections {
 public:
  // Takes the handle given back last, and makes a new one only when none is idle, so the pool
  // grows to the largest number of transfers alive at once.
  Multi Borrow() {
    if (idle_.empty()) {
      Multi multi(curl_multi_init());
      curl_multi_setopt(multi.get(), CURLMOPT_MAXCONNECTS, kKeptConnections);
      return multi;
    }
    Multi multi = std::move(idle_.back());
    idle_.pop_back();
    return multi;
  }

  void GiveBack(Multi multi) { idle_.push_back(std::move(multi)); }

 private:
  std::vector<Multi> idle_;
};

// One exchange, which goes on only while somebody waits for its headers or reads its body.
class Transfer final : public http::Body {
 public:
  Transfer(std::shared_ptr<Connections> connections, const CurlOptions& options)
      : connections_(std::move(connections)),
        multi_(connections_->Borrow()),
        stall_timeout_(options.stall_timeout),
        cancelled_(options.cancelled) {
    // A cancellation that holds from the start marks an exchange that clears up. The check is
    // dropped, as DriveUntil would otherwise abort the exchange, and a fixed deadline takes its
    // place.
    if (cancelled_ && cancelled_()) {
      cancelled_ = nullptr;
      clear_up_deadline_ = std::chrono::steady_clock::now() + options.clear_up_timeout;
    }
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    Set(CURLOPT_SSL_VERIFYPEER, 1L);
    Set(CURLOPT_SSL_VERIFYHOST, 2L);
    Set(CURLOPT_NOSIGNAL, 1L);
    // Without this libcurl would resolve "/../" and "/./" in the path and ask for another URL than
    // the caller's.
    Set(CURLOPT_PATH_AS_IS, 1L);
    // The headers of a proxy's answer to CONNECT would otherwise reach OnHeader and mix with the
    // server's.
    Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    Set(CURLOPT_BUFFERSIZE, kBufferSize);
    Set(CURLOPT_UPLOAD_BUFFERSIZE, kBufferSize);
    SetCallback<&Transfer::OnSend>(CURLOPT_READFUNCTION, CURLOPT_READDATA);
    SetCallback<&Transfer::OnHeader>(CURLOPT_HEADERFUNCTION, CURLOPT_HEADERDATA);
    SetCallback<&Transfer::OnReceive>(CURLOPT_WRITEFUNCTION, CURLOPT_WRITEDATA);
    if (options.sandbox) RouteTo(*options.sandbox);
  }

  ~Transfer() override {
    // The easy handle has to leave the multi handle before another transfer borrows that. For one
    // that was never added, as when Start fails early, this does nothing.
    curl_multi_remove_handle(multi_.get(), easy_.get());
    connections_->GiveBack(std::move(multi_));
  }

  // Sends the request, and answers the reply without its body.
  std::optional<http::Reply> Start(const http::Request& request) {
    Set(CURLOPT_URL, request.url.c_str());
    Set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // With the method's name alone, libcurl would wait for the body that Content-Length announces.
    if (request.method == "HEAD") Set(CURLOPT_NOBODY, 1L);
    if (request.body) {
      const auto length = http::ContentLength(request.headers);
      Set(CURLOPT_UPLOAD, 1L);
      // -1 stands for an unknown length, and libcurl then sends the body in chunks.
      Set(CURLOPT_INFILESIZE_LARGE, length ? static_cast<curl_off_t>(*length) : curl_off_t{-1});
    }
    SetHeaders(request.headers);
    // Set only notes a failure, so this one check covers the options set in the constructor too.
    if (!configured_ || curl_multi_add_handle(multi_.get(), easy_.get()) != CURLM_OK) {
      return std::nullopt;
    }

    source_ = request.body;
    DriveUntil([this] { return reply_.status != 0; });
    // The body belongs to the caller and may be gone after Start. Should libcurl ask for more of
    // it during a later Read, OnSend aborts the transfer.
    source_ = nullptr;
    if (reply_.status == 0) return std::nullopt;
    return http::Reply{reply_.status, std::move(reply_.headers)};
  }

  // Hands out the surplus before driving the transfer on. If 300 bytes arrive for a buffer of 100,
  // OnReceive puts 200 aside, and the next two Reads of 100 take them without touching the
  // network. For a buffer with room, 0 means the end of the body and nothing means a failure.
  std::optional<std::size_t> Read(std::span<char> buffer) override {
    if (surplus_read_ < surplus_.size()) {
      const std::size_t count = surplus_.copy(buffer.data(), buffer.size(), surplus_read_);
      surplus_read_ += count;
      return count;
    }
    surplus_.clear();
    surplus_read_ = 0;

    room_ = buffer;
    DriveUntil([&] { return room_.size() < buffer.size() || buffer.empty(); });
    // OnReceive cuts room_ from the front, so 30 bytes left of 100 mean that 70 arrived. Emptying
    // room_ keeps later callbacks out of a buffer that the caller may have freed.
    const std::size_t count = buffer.size() - std::exchange(room_, {}).size();
    // Bytes that came before a failure are handed over first; the next Read finds none and reports
    // it.
    if (count == 0 && outcome_.value_or(CURLE_OK) != CURLE_OK) return std::nullopt;
    return count;
  }

 private:
  void Set(CURLoption option, auto value) {
    if (curl_easy_setopt(easy_.get(), option, value) != CURLE_OK) configured_ = false;
  }

  template <auto Method>
  void SetCallback(CURLoption function, CURLoption data) {
    Set(data, this);
    // The lambda captures nothing, so it converts to the plain function pointer that libcurl
    // needs. Being noexcept, it ends the program rather than let an exception unwind through C
    // code.
    Set(
        function, +[](char* bytes, std::size_t size, std::size_t count, void* self) noexcept {
          auto* transfer = static_cast<Transfer*>(self);
          transfer->moved_ = true;
          return (transfer->*Method)({bytes, size * count});
        });
  }

  void RouteTo(const SandboxRoute& sandbox) {
    Append(routes_, "::127.0.0.1:" + std::to_string(sandbox.port));
    Set(CURLOPT_CONNECT_TO, routes_.get());
    Set(CURLOPT_PROXY, "");
    Set(CURLOPT_CAINFO, sandbox.authority_file.c_str());
    Set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }

  // To libcurl "Name:" means none of its own, and "Name;" an empty value.
  void SetHeaders(const http::Headers& headers) {
    for (const auto& [name, value] : headers) {
      Append(headers_, value.empty() ? name + ";" : name + ": " + value);
    }
    // libcurl adds these by itself, and an Expect would make an upload wait for the server's
    // go-ahead.
    for (const std::string name : {"Accept", "Expect"}) {
      if (!headers.contains(name)) Append(headers_, name + ":");
    }
    Set(CURLOPT_HTTPHEADER, headers_.get());
  }

  // Also returns when the transfer has ended, well or badly.
  void DriveUntil(auto satisfied) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + stall_timeout_;
    while (!outcome_) {
      int count = 0;
      if (curl_multi_perform(multi_.get(), &count) != CURLM_OK) outcome_ = CURLE_RECV_ERROR;
      if (const CURLMsg* done = curl_multi_info_read(multi_.get(), &count)) {
        outcome_ = done->data.result;
      }
      // Comes before the time limits, so that what has just arrived counts even if it was late.
      if (outcome_ || satisfied()) return;

      const auto now = Clock::now();
      if (std::exchange(moved_, false)) deadline = now + stall_timeout_;
      if (clear_up_deadline_) deadline = std::min(deadline, *clear_up_deadline_);
      // Rounded up, as 0.4 ms cut down to 0 would count as a timeout too early.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
      if (cancelled_ && cancelled_()) {
        outcome_ = CURLE_ABORTED_BY_CALLBACK;
      } else if (left.count() <= 0) {
        outcome_ = CURLE_OPERATION_TIMEDOUT;
      } else {
        // The poll does not notice a cancellation, so it is cut short: with 60 s left it still
        // returns after 100 ms, and cancelled_ is asked again.
        if (cancelled_) left = std::min(left, kCancelCheckInterval);
        curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(left.count()), nullptr);
      }
    }
  }

  std::size_t OnSend(std::span<char> buffer) {
    return source_ ? source_->Read(buffer).value_or(CURL_READFUNC_ABORT) : CURL_READFUNC_ABORT;
  }

  // Gets one line at a time, the status line and the closing blank line included. The blank line
  // of a final reply sets reply_.status, which ends the wait in Start.
  std::size_t OnHeader(std::span<char> bytes) {
    constexpr std::string_view kBlanks = " \t\r\n";
    std::string_view line(bytes.data(), bytes.size());
    // For a line of nothing but blanks the search answers npos, and npos + 1 wraps to 0, which
    // leaves an empty line.
    line = line.substr(0, line.find_last_not_of(kBlanks) + 1);
    if (line.empty()) {
      long status = 0;
      curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
      if (status >= 200) {
        reply_.status = static_cast<int>(status);
      } else {
        reply_.headers.clear();  // They were those of an interim reply.
      }
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      // After "Name:" with no value the search answers npos; the line's size in its place gives an
      // empty value instead of an exception.
      const std::size_t value = std::min(line.find_first_not_of(kBlanks, colon + 1), line.size());
      reply_.headers.emplace(line.substr(0, colon), line.substr(value));
    }
    return bytes.size();
  }

  // Straight into the reader's buffer. The surplus is at most what one round of libcurl delivers.
  std::size_t OnReceive(std::span<char> bytes) {
    const std::size_t count = std::min(bytes.size(), room_.size());
    std::copy_n(bytes.data(), count, room_.data());
    room_ = room_.subspan(count);
    surplus_.append(bytes.data() + count, bytes.size() - count);
    return bytes.size();
  }

  std::shared_ptr<Connections> connections_;
  Multi multi_;
  List routes_;
  List headers_;
  // Declared after the lists so that it is destroyed before them: libcurl keeps pointers to both
  // and copies neither.
  Easy easy_{curl_easy_init()};
  std::chrono::milliseconds stall_timeout_;
  std::function<bool()> cancelled_;  // Null for an exchange that clears up.
  std::optional<std::chrono::steady_clock::time_point> clear_up_deadline_;
  bool configured_ = true;
  bool moved_ = false;
  // Empty while the transfer runs. Once it is set, DriveUntil returns at once and the result
  // stands.
  std::optional<CURLcode> outcome_;

  http::Body* source_ = nullptr;
  http::Reply reply_;
  // The unfilled part of the current reader's buffer. It is empty outside Read, so body bytes that
  // arrive along with the headers go to the surplus.
  std::span<char> room_;
  std::string surplus_;
  std::size_t surplus_read_ = 0;
};

}  // namespace

SandboxRoute SandboxRoute::FromFolder(const std::filesystem::path& folder) {
  SandboxRoute route{.authority_file = folder / "ca.pem"};
  // A sandbox removes "port" when it stops, so a ca.pem left behind does not pass for a running
  // one.
  if (!(std::ifstream(folder / "port") >> route.port) || !exists(route.authority_file)) {
    throw std::runtime_error("no sandbox is running in " + folder.string());
  }
  return route;
}

http::Handler MakeCurlTransport(CurlOptions options) {
  return [options = std::move(options),
          connections = std::make_shared<Connections>()](const http::Request& request) {
    auto transfer = std::make_unique<Transfer>(connections, options);
    std::optional<http::Reply> reply = transfer->Start(request);
    // From here the reply owns the transfer. Without a reply it is destroyed on return, and its
    // multi handle goes back to the pool.
    if (reply) reply->body = std::move(transfer);
    return reply;
  };
}

}  // namespace standin
