/*
 * Sends HTTP requests through one libcurl handle that is kept from request to request, with every
 * connection led to the sandbox's port on this machine. Downloads and sends both end in Perform,
 * which sets the options of the request, runs the transfer and lets the callbacks fill a Reply or
 * a file. Replay takes recorded exchanges in order: after each reply Learn pairs recorded values
 * with new ones, and Substitute puts the new ones into later addresses and header values. Since
 * the handle and its options are shared, a PlainCurl can run one request at a time.
 */
#include "bench/plain_curl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

namespace cirrolink::bench {
namespace {

namespace fs = std::filesystem;

// As the host's transport has them, so that the yardstick moves bytes no worse than it does.
constexpr long kBufferSize = 256 * 1024;

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

File OpenFile(const fs::path& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode));
  if (!file) throw std::runtime_error("cannot open " + path.string());
  return file;
}

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

// libcurl answers with the head of the list, which stays the same after the first append.
// Ownership is therefore taken once: a later reset to the same pointer would free the list while
// it is in use. When an append fails, `list` still owns the earlier lines.
void Append(Slist& list, const std::string& line) {
  curl_slist* head = curl_slist_append(list.get(), line.c_str());
  if (!head) throw std::bad_alloc();
  if (!list) list.reset(head);
}

struct Sink {
  std::FILE* file = nullptr;
  PlainCurl::Reply* reply = nullptr;
};

// libcurl takes a result other than `length` as a failed write and stops the transfer, so a short
// fwrite, on a full disk say, leaves Perform as an exception.
std::size_t OnBody(char* bytes, std::size_t size, std::size_t count, void* data) {
  auto& sink = *static_cast<Sink*>(data);
  const std::size_t length = size * count;
  sink.reply->bytes += length;
  if (sink.file) return std::fwrite(bytes, 1, length, sink.file);
  sink.reply->body.append(bytes, length);
  return length;
}

std::size_t OnHeader(char* bytes, std::size_t size, std::size_t count, void* data) {
  auto& reply = *static_cast<PlainCurl::Reply*>(data);
  std::string line(bytes, size * count);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.starts_with("HTTP/")) reply.headers.clear();  // A new reply, after a redirect.
  const std::size_t colon = line.find(':');
  if (colon != std::string::npos) {
    // For "ETag:" the search gives npos, and the clamp to the size, 5, makes substr return an
    // empty value instead of throwing. For "ETag: x" the value starts at 6.
    const std::size_t value = std::min(line.find_first_not_of(" \t", colon + 1), line.size());
    reply.headers[line.substr(0, colon)] = line.substr(value);
  }
  return size * count;
}

std::size_t OnSend(char* buffer, std::size_t size, std::size_t count, void* data) {
  return std::fread(buffer, 1, size * count, static_cast<std::FILE*>(data));
}

bool IsVersionCondition(const std::string& name) {
  const std::string lower = standin::http::ToLower(name);
  return lower == "if-match" || lower == "if-none-match" || lower == "if-unmodified-since";
}

// Values that a reply gave out, each beside what the same place held in the recorded reply.
using Substitutions = std::vector<std::pair<std::string, std::string>>;

// Walks both trees in step and pairs strings found at the same key or index. Keys missing from the
// live reply, surplus array elements and places whose types differ are passed over, as are numbers
// and booleans.
void PairLeaves(const nlohmann::json& recorded, const nlohmann::json& live, Substitutions& pairs) {
  if (recorded.is_string() && live.is_string()) {
    pairs.emplace_back(recorded.get<std::string>(), live.get<std::string>());
  } else if (recorded.is_object() && live.is_object()) {
    for (const auto& [key, value] : recorded.items()) {
      if (live.contains(key)) PairLeaves(value, live.at(key), pairs);
    }
  } else if (recorded.is_array() && live.is_array()) {
    for (std::size_t i = 0; i < std::min(recorded.size(), live.size()); ++i) {
      PairLeaves(recorded[i], live[i], pairs);
    }
  }
}

void Learn(const Exchange& recorded, const PlainCurl::Reply& live, Substitutions& pairs) {
  for (const auto& [name, value] : recorded.reply_headers) {
    if (const auto found = live.headers.find(name); found != live.headers.end()) {
      pairs.emplace_back(value, found->second);
    }
  }
  if (recorded.reply_body) {
    // With exceptions turned off, a body that is not JSON parses to a discarded value, and the
    // exchange then teaches its headers alone.
    const auto before = nlohmann::json::parse(*recorded.reply_body, nullptr, false);
    const auto now = nlohmann::json::parse(live.body, nullptr, false);
    if (!before.is_discarded() && !now.is_discarded()) PairLeaves(before, now, pairs);
  }
  // Short values, such as sizes and kinds, turn up by chance in unrelated places.
  std::erase_if(
      pairs, [](const auto& pair) { return pair.first.size() < 16 || pair.first == pair.second; });
}

// The search goes on behind the inserted text, so a `now` that contains `before` is not replaced
// again: a match at 10 with a `now` of 24 characters resumes at 34. `before` must not be empty, or
// the loop would never end; Learn's minimum length sees to that.
std::string Substitute(std::string text, const Substitutions& pairs) {
  for (const auto& [before, now] : pairs) {
    for (std::size_t at = text.find(before); at != std::string::npos;
         at = text.find(before, at + now.size())) {
      text.replace(at, before.size(), now);
    }
  }
  return text;
}

}  // namespace

struct PlainCurl::Easy {
  CURL* handle = curl_easy_init();
  Slist route;
  // This body runs before the members are destroyed, so the handle is gone before `route`, which
  // libcurl uses without copying, is freed.
  ~Easy() { curl_easy_cleanup(handle); }
};

PlainCurl::PlainCurl(const standin::SandboxRoute& sandbox) : easy_(std::make_unique<Easy>()) {
  if (!easy_->handle) throw std::runtime_error("libcurl cannot make a handle");
  Append(easy_->route, "::127.0.0.1:" + std::to_string(sandbox.port));
  CURL* easy = easy_->handle;
  curl_easy_setopt(easy, CURLOPT_CONNECT_TO, easy_->route.get());
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  curl_easy_setopt(easy, CURLOPT_CAINFO, sandbox.authority_file.c_str());
  // curl_easy_setopt is variadic and reads a long here, so the enumerator has to be widened by
  // hand.
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kBufferSize);
  curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, kBufferSize);
}

// Defined here because the header only declares Easy, and unique_ptr needs the complete type to
// delete it.
PlainCurl::~PlainCurl() = default;

// The status is known after the transfer, so the body of an error reply has by then gone into
// `file`, whose former contents are lost.
std::uint64_t PlainCurl::DownloadToFile(const Exchange& request, const fs::path& file) {
  const File sink = OpenFile(file, "wb");
  const Reply reply = Perform(request.method, request.url, request.request_headers, nullptr,
                              std::nullopt, sink.get(), true);
  if (reply.status < 200 || reply.status >= 300) {
    throw std::runtime_error("libcurl's download got " + std::to_string(reply.status));
  }
  return reply.bytes;
}

PlainCurl::Reply PlainCurl::Send(const std::string& method, const std::string& url,
                                 const standin::http::Headers& headers,
                                 const std::optional<fs::path>& body_file) {
  File source;
  std::optional<std::uint64_t> length;
  if (body_file) {
    source = OpenFile(*body_file, "rb");
    // An empty file still makes an upload, of length 0, whereas no file leaves `source` null and
    // makes a request without a body.
    length = fs::file_size(*body_file);
  }
  return Perform(method, url, headers, source.get(), length, nullptr, false);
}

// Options stay on the handle after a call, so whatever varies between requests is set each time,
// also to its "off" value. Otherwise a plain request after an upload would inherit the upload.
PlainCurl::Reply PlainCurl::Perform(const std::string& method, const std::string& url,
                                    const standin::http::Headers& headers, std::FILE* source,
                                    std::optional<std::uint64_t> length, std::FILE* sink,
                                    bool follow) {
  CURL* easy = easy_->handle;
  Reply reply;
  Sink body{sink, &reply};
  Slist lines;
  for (const auto& [name, value] : headers) {
    // In libcurl's notation "Name;" sends a header with an empty value, while "Name:" with nothing
    // behind it would remove the header.
    Append(lines, value.empty() ? name + ";" : name + ": " + value);
  }
  // Keeps libcurl from adding these two on its own, so that they go out just when the request has
  // them.
  for (const std::string name : {"Accept", "Expect"}) {
    if (!headers.contains(name)) Append(lines, name + ":");
  }

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  // The custom method changes only the word that is sent; without this option libcurl would wait
  // for the body that a HEAD reply announces but does not carry.
  curl_easy_setopt(easy, CURLOPT_NOBODY, method == "HEAD" ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, lines.get());
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_UPLOAD, source ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_READFUNCTION, &OnSend);
  curl_easy_setopt(easy, CURLOPT_READDATA, source);
  curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE,
                   length ? static_cast<curl_off_t>(*length) : curl_off_t{-1});
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &reply);

  const CURLcode result = curl_easy_perform(easy);
  // libcurl keeps the pointer, and `lines` is freed on return, so the list is detached before
  // either way out.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  // An HTTP error status still counts as CURLE_OK here; judging it is left to the callers.
  if (result != CURLE_OK) {
    throw std::runtime_error(std::string("libcurl failed: ") + curl_easy_strerror(result));
  }
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
  return reply;
}

void Replay(PlainCurl& curl, const Exchanges& recorded) {
  Substitutions pairs;
  for (const auto& exchange : recorded) {
    standin::http::Headers headers;
    for (const auto& [name, value] : exchange->request_headers) {
      if (!IsVersionCondition(name)) headers[name] = Substitute(value, pairs);
    }
    const PlainCurl::Reply reply =
        curl.Send(exchange->method, Substitute(exchange->url, pairs), headers, exchange->body_file);
    // Compares the hundreds: 200 against 201 passes as 2 and 2, while 404 against 200 stops the
    // replay as 4 and 2.
    if (reply.status / 100 != exchange->status / 100) {
      throw std::runtime_error("the replay of " + exchange->method + " " + exchange->url + " got " +
                               std::to_string(reply.status) + " where the module got " +
                               std::to_string(exchange->status));
    }
    Substitutions learnt;
    // Learnt from the unchanged recorded exchange, not from the substituted request, since later
    // recorded requests contain the recorded values.
    Learn(*exchange, reply, learnt);
    pairs.insert(pairs.end(), learnt.begin(), learnt.end());
  }
}

}  // namespace cirrolink::bench
