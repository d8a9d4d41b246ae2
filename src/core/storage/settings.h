// The plug-in's own settings: client ids, client secrets and the services' host names. They are
// preferences of the host, in the section "Cirrolink". No secret is built in.

#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cirrolink {

struct Setting {
  const char* key;
  const char* fallback = "";

  std::string Read() const;
  // For a host name: "https://", the value and `path`.
  std::string Url(std::string_view path = {}) const;
};

// What lies between "://" and the next "/", as it is; empty when there is no "://".
std::string UrlHost(std::string_view url);

// Whether `url` is an https address on one of `hosts`. An entry is a host name or, when it starts
// with a dot, stands for every host of that domain.
bool IsAddressOn(std::string_view url, std::span<const std::string> hosts);

}  // namespace cirrolink
