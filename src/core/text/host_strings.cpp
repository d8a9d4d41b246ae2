#include "core/text/host_strings.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/text/strings.h"
#include "host/protected.h"

namespace cirrolink {

bool IsUtf16HostString(const char* text) { return text[0] == '\xFE' && text[1] == '\xFF'; }

std::size_t StringLengthUcsAware(const char* text) {
  if (!text) return 0;
  if (!IsUtf16HostString(text)) return std::strlen(text);
  std::size_t length = 0;
  while (text[length] || text[length + 1]) length += 2;
  return length;
}

host::Memory<char> HostStrDupUcsAware(const char* text) {
  if (!text) return nullptr;
  const std::size_t size = StringLengthUcsAware(text) + 2;
  host::Require(size <= std::numeric_limits<std::uint32_t>::max());
  host::Memory<char> copy = host::HostCallocChecked(static_cast<std::uint32_t>(size), 1);
  CopyStringUcsAware(copy.get(), text);
  return copy;
}

int CompareStringsUcsAware(const char* a, const char* b) {
  return CompareStringsNUcsAware(a, b, std::numeric_limits<std::ptrdiff_t>::max());
}

int CompareStringsNUcsAware(const char* a, const char* b, std::size_t count) {
  host::Require(a && b && count > 0);
  return IsUtf16HostString(a) && IsUtf16HostString(b) ? CompareUtf16BeN(a, b, count)
                                                      : std::strncmp(a, b, count);
}

int CompareUtf16BeN(const char* a, const char* b, std::size_t count) {
  host::Require(a && b);
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return std::char_traits<char>::lt(a[i], b[i]) ? -1 : 1;
    if (i % 2 == 1 && !a[i - 1] && !a[i]) break;
  }
  return 0;
}

char* CopyStringUcsAware(char* destination, const char* source) {
  host::Require(destination && source);
  const std::size_t terminator = IsUtf16HostString(source) ? 2 : 1;
  std::copy_n(source, StringLengthUcsAware(source) + terminator, destination);
  return destination;
}

const char* CheckedStrStr(const char* haystack, const char* needle) {
  host::Require(haystack && needle);
  return std::strstr(haystack, needle);
}

std::int32_t CheckedAtoi(const char* text) {
  using Limits = std::numeric_limits<std::int32_t>;
  host::Require(text);
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(ParseLeadingInteger(text), Limits::min(), Limits::max()));
}

}  // namespace cirrolink
