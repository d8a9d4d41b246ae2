// libcurl alone, set up as the host's transport sets it up, for the yardsticks: a download into a
// file, and a replay of the requests that the module sent.

#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/exchange_log.h"
#include "standin/curl/curl_transport.h"
#include "standin/http/message.h"

namespace cirrolink::bench {

class PlainCurl {
 public:
  explicit PlainCurl(const standin::SandboxRoute& sandbox);
  ~PlainCurl();
  PlainCurl(const PlainCurl&) = delete;
  PlainCurl& operator=(const PlainCurl&) = delete;

  struct Reply {
    long status = 0;
    standin::http::Headers headers;
    std::uint64_t bytes = 0;
    std::string body;  // Unless it went into a file.
  };

  // Follows redirects, as any download would. Throws unless the reply is a success.
  std::uint64_t DownloadToFile(const Exchange& request, const std::filesystem::path& file);

  // Sends the request as the module sent it, with `body_file` as its body; `url` and `headers`
  // may differ from the recorded ones. Throws when there is no reply.
  Reply Send(const std::string& method, const std::string& url,
             const standin::http::Headers& headers,
             const std::optional<std::filesystem::path>& body_file);

 private:
  Reply Perform(const std::string& method, const std::string& url,
                const standin::http::Headers& headers, std::FILE* source,
                std::optional<std::uint64_t> length, std::FILE* sink, bool follow);

  struct Easy;
  std::unique_ptr<Easy> easy_;
};

// Sends again the requests of one recorded operation through `curl`, in order. What the replies
// gave out (an upload session's address, say) is taken from the new replies. Version conditions
// are left out: they held for the recorded version, and checking one costs the service nothing.
// Throws when a reply's status class differs from the recorded one.
void Replay(PlainCurl& curl, const Exchanges& recorded);

}  // namespace cirrolink::bench
