// Percent-encoding and base64url. No text makes any of these fail.

#pragma once

#include <string>
#include <string_view>

namespace cirrolink {

// Encodes all but letters, digits, "-._~" and the bytes of `keep`.
std::string UrlEncode(std::string_view text, std::string_view keep = {});

// For form values. "+" is a space, and "%" with any two characters is one byte: the value of as
// many of them as are hexadecimal digits.
std::string UrlDecode(std::string_view text);

// Both modes leave an escape that is already there as it is, and encode any other "%".
enum class PercentMode {
  kDefault,  // Encodes all but letters, digits and "!'()*+,-.[]_".
  kMinimal,  // Encodes just space and "#".
};

std::string PercentEncode(std::string_view text, PercentMode mode);

inline std::string PercentEncodeDefault(std::string_view text) {
  return PercentEncode(text, PercentMode::kDefault);
}

// The default mode for a name, in which "%20" is three characters: every "%" is encoded.
std::string PercentEncodeName(std::string_view name);

// Decodes well-formed escapes, and copies everything else.
std::string PercentDecode(std::string_view text);

// Takes either alphabet, padded or not. A character of neither counts as zero bits.
std::string Base64UrlDecode(std::string_view text);

// The id under which Microsoft Graph finds the item behind a URL.
std::string MakeSharingId(std::string_view url);

}  // namespace cirrolink
