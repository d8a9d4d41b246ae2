#pragma once

#include <filesystem>

namespace cirrolink {

// The module that was built along with the tests.
std::filesystem::path BuiltModuleFile();

}  // namespace cirrolink
