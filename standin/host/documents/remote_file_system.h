#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "standin/host/documents/result.h"
#include "standin/host/host.h"

namespace standin {

// A file system that the module has registered. It, and every path and document of it, must be gone
// before the module is unloaded.
class RemoteFileSystem {
 public:
  using Record = velmora::HostFileSysRecord;

  // Throws std::runtime_error when no file system has that name.
  explicit RemoteFileSystem(Host& host, const std::string& name = "ConnectorsFS");

  Host& host() const { return *host_; }
  velmora::HostFileSystem handle() const { return handle_; }

  // Named item operations, here without a path unless one is given. `parameters` also receives the
  // outputs, whether or not the operation succeeds.
  bool Supports(const std::string& operation, velmora::HostPath path = nullptr) const;
  velmora::ErrorCode Perform(const std::string& operation, Cabinet& parameters,
                             velmora::HostPath path = nullptr) const;

  // The way to any other callback: both run `body` with the record, in a host frame.
  // Call answers the code that `body` answers or raises.
  velmora::ErrorCode Call(const std::function<velmora::ErrorCode(const Record&)>& body) const;
  template <class Body, class Answer = std::invoke_result_t<Body, const Record&>>
  Result<Answer> Ask(Body body) const {
    std::optional<Answer> answer;
    const velmora::ErrorCode error = Call([&](const Record& record) {
      answer.emplace(body(record));
      return velmora::kNoError;
    });
    if (error) return HostError{error};
    return std::move(*answer);
  }

 private:
  Host* host_;
  velmora::HostFileSystem handle_;
};

}  // namespace standin
