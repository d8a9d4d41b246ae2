// How ids, names and paths go into a request's URL. They come from services and from path texts,
// so none of them may change what the URL asks for.

#pragma once

#include <string>
#include <string_view>

namespace cirrolink {

// One segment of a URL's path. Both raise for "." and "..".
//
// An id keeps its punctuation, as in "b!x_y" or "host,guid,guid"; only what would change the URL's
// structure is encoded. For a query, use UrlEncode.
std::string EncodeId(std::string_view id);
// A name is encoded in full, so that the service reads back exactly these bytes.
std::string EncodeName(std::string_view name);

// Appends text that is a URL path already: its slashes and escapes stay, but for one leading slash.
void AppendEncodedPath(std::string& url, std::string_view path);

// `base` with a "/" at its end, unless it is empty.
std::string WithSlash(std::string base);

}  // namespace cirrolink
