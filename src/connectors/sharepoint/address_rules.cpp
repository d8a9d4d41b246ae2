#include "connectors/sharepoint/address_rules.h"

#include <algorithm>
#include <optional>

#include "core/text/encoding.h"
#include "core/text/strings.h"

namespace cirrolink {
namespace {

// What follows the host, up to the query or the fragment, still encoded; with its leading "/".
std::string_view EncodedPath(std::string_view url) {
  const std::size_t scheme = url.find("//");
  if (scheme == std::string_view::npos) return {};
  const std::size_t start = url.find('/', scheme + 2);
  if (start == std::string_view::npos) return {};
  const std::string_view path = url.substr(start);
  return path.substr(0, path.find_first_of("?#"));
}

std::string_view Query(std::string_view url) {
  const std::size_t mark = url.find('?');
  if (mark == std::string_view::npos) return {};
  const std::string_view query = url.substr(mark + 1);
  return query.substr(0, query.find('#'));
}

// Of a decoded path without its leading "/".
std::string SitePathOf(std::string_view path, SiteUrlType type) {
  if (type == SiteUrlType::kRootSite || path.empty()) return {};
  const std::size_t first = path.find('/');
  if (first == std::string_view::npos) return {};
  const std::size_t second = path.find('/', first + 1);
  return "/" + std::string(path.substr(0, second));
}

// What lies after the site path of a decoded path, with no "/" before it.
std::string_view AfterSitePath(std::string_view path, SiteUrlType type) {
  const std::string site_path = SitePathOf(path, type);
  if (!site_path.empty()) path.remove_prefix(site_path.size() - 1);
  if (path.starts_with('/')) path.remove_prefix(1);
  return path;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return ToLowerAscii(text).find(part) != std::string::npos;
}

// The pages that a browser shows for a site itself, in lower case.
constexpr std::string_view kSiteHomePages[] = {"sitepages/collabhome.aspx", "sitepages/home.aspx"};

bool IsSiteHomePage(std::string_view rest) {
  return std::ranges::any_of(
      kSiteHomePages, [&](std::string_view page) { return ContainsIgnoringCase(rest, page); });
}

std::string LibrarySegmentOf(std::string_view path, SiteUrlType type) {
  const std::string_view rest = AfterSitePath(path, type);
  if (rest.empty() || IsSiteHomePage(rest)) return {};
  return std::string(rest.substr(0, rest.find('/')));
}

}  // namespace

std::string StripUrlScheme(std::string_view url) {
  std::string_view path = EncodedPath(url);
  if (!path.empty()) path.remove_prefix(1);
  return PercentDecode(path);
}

std::string SplitUrlPath(std::string_view url, SiteUrlType type) {
  return SitePathOf(StripUrlScheme(url), type);
}

std::string NormalizeSharePointUrl(std::string_view url, SiteUrlType type) {
  return LibrarySegmentOf(StripUrlScheme(url), type);
}

std::string ParseViewUrlFolder(std::string_view url, SiteUrlType type) {
  // A view names the folder by its path from the host's root, which holds the site path.
  std::string path = StripUrlScheme(url);
  // A file's preview names the file by "id" and its folder by "parent".
  std::optional<std::string> id = QueryValue(url, "parent");
  if (!id) id = QueryValue(url, "id");
  if (id) {
    path = std::move(*id);
    if (path.starts_with('/')) path.erase(0, 1);
  }

  if (LibrarySegmentOf(path, type).empty()) return {};
  std::string_view rest = AfterSitePath(path, type);
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return {};
  std::string_view folder = rest.substr(slash + 1);
  while (folder.ends_with('/')) folder.remove_suffix(1);
  if (ContainsIgnoringCase(folder, "allitems.aspx")) return {};
  return std::string(folder);
}

std::string LibraryUrlOf(std::string_view url, SiteUrlType type) {
  const std::string path = StripUrlScheme(url);
  const std::string segment = LibrarySegmentOf(path, type);
  if (segment.empty()) return {};
  const std::string_view origin = url.substr(0, url.find('/', url.find("//") + 2));
  return std::string(origin) + SitePathOf(path, type) + "/" + segment;
}

std::optional<std::string> QueryValue(std::string_view url, std::string_view name) {
  std::string_view query = Query(url);
  while (!query.empty()) {
    const std::string_view pair = query.substr(0, query.find('&'));
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    const std::size_t equals = pair.find('=');
    if (pair.substr(0, equals) != name) continue;
    return equals == std::string_view::npos ? std::string() : UrlDecode(pair.substr(equals + 1));
  }
  return std::nullopt;
}

}  // namespace cirrolink
