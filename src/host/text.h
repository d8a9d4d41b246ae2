// Host texts. Inside the plug-in a text is a std::string in UTF-8; these stay at the boundary.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/owner.h"
#include "velmora/types.h"

namespace cirrolink::host {

// A null text reads as an empty one, and cannot be changed. Every operation may raise.
class TextView : public View<velmora::HostText> {
 public:
  using View::View;

  bool empty() const;
  std::string ToUtf8() const;
  std::u16string ToUtf16() const;

  void Assign(std::string_view utf8) const;
  void Assign(std::u16string_view utf16) const;
  // Replaces every occurrence of `placeholder`.
  void Replace(const char* placeholder, std::string_view utf8) const;
  void ApplyFilter(std::int32_t filter) const;
};

void DestroyText(TextView text) noexcept;
using Text = Owner<TextView, DestroyText>;

// Raises when the host cannot make the text.
Text MakeText(std::string_view utf8 = {});

}  // namespace cirrolink::host
