// How a SharePoint address as a browser shows it falls into its parts: the host, the site path
// ("/sites/Team", or empty for the tenant's root site), the library's segment and the folder inside
// the library. Nothing here sends a request or fails: what cannot be split is empty.
//
// A path is decoded exactly once, and a query is no part of it.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/accounts/account.h"

namespace cirrolink {

// The path after the host, without its leading "/", query and fragment, percent-decoded.
std::string StripUrlScheme(std::string_view url);

// The first two segments of the path, such as "/sites/Team", or all of a path that has no second
// "/"; empty for a root-site account.
std::string SplitUrlPath(std::string_view url, SiteUrlType type);

// The library's segment, the first after the site path: "Shared Documents". Empty when the address
// names the site itself or its home page.
std::string NormalizeSharePointUrl(std::string_view url, SiteUrlType type);

// The folder inside the library: "F1/F2". A view's query names it by its parameter "id", a file's
// preview by "parent". Empty for the library itself.
std::string ParseViewUrlFolder(std::string_view url, SiteUrlType type);

// The library's own address, decoded: "https://host/sites/Team/Shared Documents". Empty when the
// address names no library.
std::string LibraryUrlOf(std::string_view url, SiteUrlType type);

// The value of the query parameter of exactly that name, form-decoded; nothing when it is absent.
std::optional<std::string> QueryValue(std::string_view url, std::string_view name);

}  // namespace cirrolink
