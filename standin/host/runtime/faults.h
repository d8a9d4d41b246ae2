#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/types.h"

namespace standin {

inline constexpr std::int64_t kEveryCall = 0;

struct HostFault {
  // Which call fails, counted from 1 and from the moment that the fault is set.
  std::int64_t nth = kEveryCall;
  // In place of the call's usual code, where it has one.
  velmora::ErrorCode code = velmora::kNoError;
  // Raise, even where the call would answer its failure.
  bool raise = false;
};

// Makes calls into the host fail. Each fails in its own way: it answers null, false, a negative
// count or an error code, or it raises.
//
//   host.faults().Fail("NewCabinet");
//   host.faults().Fail("ReadFile", {.nth = 3, .raise = true});
class Faults {
 public:
  // One call that can fail.
  struct Site {
    std::string name;
    bool is_file_operation = false;
    std::int64_t calls = 0;
    std::vector<HostFault> faults;  // Here `nth` counts from the site's first call.
    // By the call that they come before, counted likewise.
    std::multimap<std::int64_t, std::function<void()>> actions;
  };

  // `call` is the name of a table's slot. Throws std::invalid_argument unless it can fail; those
  // that only release something cannot.
  void Fail(std::string_view call, HostFault fault = {});
  // Fails the Nth call that has to do with paths, folders or files, whichever it is.
  void FailFileOperation(std::int64_t nth);
  // Fails that call and every such call after it, as if the process had ended just before it: the
  // disk stays as the calls before left it.
  void EndFileOperationsAt(std::int64_t nth);
  // Lets "WriteFile" take at most `most_bytes`, which may be 0, without an error.
  void ShortenWrite(std::int32_t most_bytes, std::int64_t nth = kEveryCall);
  // Runs `action` as the Nth call of `call` from now begins, before the call does anything, as
  // another process might change the disk just then. The call itself goes on as usual.
  void Before(std::string_view call, std::function<void()> action, std::int64_t nth = 1);
  void Clear();

  std::int64_t calls(std::string_view call) const;
  std::int64_t file_operations() const { return file_operations_; }
  // The names of those calls, oldest first.
  const std::vector<std::string_view>& file_operation_names() const { return names_; }
  // How many calls have been made to fail.
  std::int64_t struck() const { return struck_; }

  // For the host's components.
  Site& Declare(std::string_view call, bool is_file_operation);
  std::optional<HostFault> Enter(Site& site);
  std::int32_t BytesToWrite(std::int32_t asked) const;

 private:
  struct ShortWrite {
    std::int32_t most_bytes;
    std::int64_t nth;
  };

  std::map<std::string, Site, std::less<>> sites_;
  std::optional<ShortWrite> short_write_;
  std::int64_t failing_file_operation_ = 0;
  std::optional<std::int64_t> last_file_operation_;  // That was let through.
  std::int64_t file_operations_ = 0;
  std::vector<std::string_view> names_;  // Of the sites, which stay where they are.
  std::int64_t struck_ = 0;
};

}  // namespace standin
