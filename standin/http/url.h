// URLs, forms and the encodings that OAuth 2 needs, for both sides of the stand-ins.

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace standin::http {

struct Url {
  std::string scheme;
  std::string host;   // In lower case, with its port when it has one.
  std::string path;   // Still encoded.
  std::string query;  // Still encoded, without the "?".

  // Nothing when the text is no absolute URL, or holds a blank, a control or a non-ASCII byte.
  // A fragment is dropped, as a client drops it.
  static std::optional<Url> Parse(std::string_view text);
};

// Encodes all but the unreserved characters and those in `keep`.
std::string Encode(std::string_view text, std::string_view keep = {});
// Nothing when an escape is malformed.
std::optional<std::string> Decode(std::string_view text);

// A query, or a body of type application/x-www-form-urlencoded.
using Form = std::map<std::string, std::string>;
std::string EncodeForm(const Form& form);
std::optional<Form> DecodeForm(std::string_view text);

// Without padding.
std::string Base64Url(std::string_view bytes);

// The "S256" challenge of a PKCE verifier (RFC 7636).
std::string PkceChallenge(std::string_view verifier);

}  // namespace standin::http
