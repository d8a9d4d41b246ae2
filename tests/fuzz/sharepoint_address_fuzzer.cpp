// Any address that a user pastes is taken apart without harm, in both kinds of site.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "connectors/sharepoint/address_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cirrolink;
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  for (const SiteUrlType type : {SiteUrlType::kSite, SiteUrlType::kRootSite}) {
    NormalizeSharePointUrl(url, type);
    ParseViewUrlFolder(url, type);
    LibraryUrlOf(url, type);
    SplitUrlPath(url, type);
  }
  StripUrlScheme(url);
  QueryValue(url, "id");
  return 0;
}
