#include "filesystem/plain_name.h"

#include <algorithm>
#include <string>

#include "core/text/strings.h"

namespace cirrolink {
namespace {

bool IsForbidden(char c) {
  constexpr std::string_view kReserved = R"(\/:*?"<>|)";
  return static_cast<unsigned char>(c) < ' ' || kReserved.find(c) != std::string_view::npos;
}

// Windows takes these for devices in every folder, whatever their extension.
bool IsDeviceName(std::string_view name) {
  constexpr std::string_view kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
  constexpr std::string_view kPortNumbers[] = {"0", "1", "2", "3", "4", "5", "6",
                                               "7", "8", "9", "¹", "²", "³"};

  std::string stem = ToLowerAscii(name.substr(0, name.find('.')));
  stem.erase(stem.find_last_not_of(' ') + 1);
  if (stem.starts_with("com") || stem.starts_with("lpt")) {
    return std::ranges::count(kPortNumbers, std::string_view(stem).substr(3)) != 0;
  }
  return std::ranges::count(kDevices, stem) != 0;
}

}  // namespace

bool IsPlainName(std::string_view name) {
  // Windows drops dots and blanks from the end of a name, so ".. " is as bad as "..".
  return !name.empty() && !name.ends_with('.') && !name.ends_with(' ') &&
         std::ranges::none_of(name, IsForbidden) && !IsDeviceName(name);
}

}  // namespace cirrolink
