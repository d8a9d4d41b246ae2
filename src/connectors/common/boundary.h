#pragma once

#include <string>
#include <string_view>

#include "host/file.h"

namespace cirrolink {

// The boundary for a multipart body that carries `file` and `text`: `preferred`, unless one of them
// contains it and would be cut short there. Otherwise one of the same length that neither
// contains. Raises when the file cannot be read.
std::string ChooseBoundary(std::string preferred, host::FileView file, std::string_view text);

}  // namespace cirrolink
