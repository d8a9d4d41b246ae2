// The digests that the services state of a file's content, and the ways they write them.

#pragma once

#include <string>
#include <string_view>

#include "standin/http/digest.h"

namespace standin {

using http::Digest;
using http::DigestKind;
using http::kDigestKinds;

std::string DigestOf(DigestKind kind, std::string_view bytes);

enum class Digits { kLower, kUpper };
std::string ToHex(std::string_view bytes, Digits digits = Digits::kLower);
std::string ToBase64(std::string_view bytes);

}  // namespace standin
