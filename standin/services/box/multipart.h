// multipart/form-data (RFC 7578), as a server reads it.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/http/message.h"

namespace standin::box {

struct FormPart {
  std::string name;                     // Of the field.
  std::optional<std::string> filename;  // Only a file has one.
  http::Headers headers;
  std::string body;
};

// The "boundary" parameter of a Content-Type of multipart/form-data, quoted or not.
std::optional<std::string> BoundaryOf(std::string_view content_type);

// The parts, in their order. Nothing unless the body is framed by `boundary` from its first part to
// its closing delimiter, and every part says that it is form data and names its field.
std::optional<std::vector<FormPart>> ParseFormData(std::string_view body,
                                                   std::string_view boundary);

}  // namespace standin::box
