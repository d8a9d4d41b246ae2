#pragma once

#include <string>
#include <vector>

#include "velmora/types.h"

namespace standin {

// An error inside the host, and what the host's own frames throw. Not a std::exception, so that no
// handler of a module takes it for one of its own.
struct HostError {
  velmora::ErrorCode code;
};

// What a module did that would have crashed or corrupted a real host, one sentence each.
using Misuses = std::vector<std::string>;

}  // namespace standin
