#pragma once

#include <string_view>

namespace cirrolink {

// Whether `name`, put behind a folder's path, names one ordinary item directly inside that folder,
// on every system. The rules are those of Windows, which are the stricter ones.
bool IsPlainName(std::string_view name);

}  // namespace cirrolink
