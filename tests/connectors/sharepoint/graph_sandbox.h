// The stand-in services, behind what the SharePoint tests need of them. Their own header would
// clash with the stand-in host's, so only graph_sandbox.cpp includes it.

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "standin/http/message.h"
#include "standin/services/faults.h"
#include "standin/services/microsoft/microsoft.h"

namespace standin {
class Services;
}

namespace cirrolink {

class GraphSandbox {
 public:
  explicit GraphSandbox(const std::filesystem::path& folder);
  ~GraphSandbox();

  standin::http::Handler Transport();
  standin::microsoft::Microsoft& microsoft();
  void SetPageSize(std::size_t size);
  int refresh_count();
  // From now on every reply's JSON ends halfway or, with `break_off`, every body breaks off.
  void Garble(bool break_off);
  // From now on each request for exactly that address gets this reply.
  void Answer(const std::string& url, int status, std::string body);
  // The next `times` requests of that method whose address contains `url_part` meet `fault`.
  void Inject(std::string method, std::string url_part, standin::Fault fault, int times = 1);
  void ClearFaults();

  // "METHOD URL" of every request since the last ClearLog.
  std::vector<std::string> Log() const;
  // The values of one header, of each request since the last ClearLog that had it.
  std::vector<std::string> Headers(const std::string& name) const;
  std::int64_t bytes_uploaded() const;
  void ClearLog();

 private:
  std::unique_ptr<standin::Services> services_;
};

}  // namespace cirrolink
