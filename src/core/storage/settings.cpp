/*
 * Reads settings from the host's preferences and decides whether an address lies on one of the
 * given hosts. IsAddressOn lowercases both sides and takes the host part through UrlHost. It turns
 * down unexpected characters before it compares any entry.
 */
#include "core/storage/settings.h"

#include <algorithm>

#include "core/text/strings.h"
#include "host/application.h"

namespace cirrolink {

std::string Setting::Read() const {
  return host::ReadPreferenceValue("Cirrolink", key).value_or(fallback);
}

std::string Setting::Url(std::string_view path) const {
  return "https://" + Read() + std::string(path);
}

std::string UrlHost(std::string_view url) {
  constexpr std::string_view kSeparator = "://";
  const std::size_t separator = url.find(kSeparator);
  if (separator == std::string_view::npos) return {};
  url.remove_prefix(separator + kSeparator.size());
  return std::string(url.substr(0, url.find('/')));
}

bool IsAddressOn(std::string_view url, std::span<const std::string> hosts) {
  const std::string address = ToLowerAscii(url);
  if (!address.starts_with("https://")) return false;

  constexpr std::string_view kDefaultPort = ":443";
  std::string name = UrlHost(address);
  // Another port stays in the name, so "example.com:8443" matches only an entry that spells the
  // port out.
  if (name.ends_with(kDefaultPort)) name.resize(name.size() - kDefaultPort.size());
  // With "@", "\", "?" or "#" in it, a client would connect to another host than it ends with.
  if (name.empty() ||
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-:") != std::string::npos) {
    return false;
  }

  return std::ranges::any_of(hosts, [&](const std::string& entry) {
    const std::string wanted = ToLowerAscii(entry);
    // The dot takes part in the comparison: ".example.com" admits "a.example.com" but neither
    // "example.com" nor "badexample.com".
    const bool is_domain = wanted.size() > 1 && wanted.front() == '.';
    return is_domain ? name.ends_with(wanted) && name.find(':') == std::string::npos
                     : name == wanted;
  });
}

}  // namespace cirrolink
