/*
 * Turns a resource name into a host icon and keeps it for later calls. GetIconByName turns down
 * unusable names, then looks in icon_cache. On a miss, ImageNamesOf lists the images wanted,
 * CreateIconBundle opens their streams, and the result is stored under the name that was asked
 * for. The cache owns the icons, so a handle given out depends on its entry staying there.
 */
#include "core/messages/icons.h"

#include <map>
#include <string>
#include <vector>

#include "core/text/bounded_strings.h"
#include "host/icon.h"
#include "host/protected.h"
#include "platform/platform.h"
#include "velmora/resources.h"

namespace cirrolink {
namespace {

constexpr std::size_t kNameLimit = 256;
constexpr std::string_view kStateLetters = "NDH";

// Remembers the names that have no icon, too.
std::map<std::string, host::Icon> icon_cache;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool IsPrefixedPdfName(std::string_view name) {
  return name.starts_with("Q12_") && Contains(name, ".pdf");
}

char LetterBefore(std::string_view name, std::size_t dot) {
  return dot == std::string_view::npos || dot == 0 ? '\0' : name[dot - 1];
}

// "searchN.png" has its last dot at 7 and the N at 6, so it gives searchN.png, searchD.png and
// searchH.png in that order; asking for the D or H name gives the same three. A name without a dot
// comes back alone, since '\0' is no state letter.
std::vector<std::string> ImageNamesOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (kStateLetters.find(LetterBefore(name, dot)) == std::string_view::npos) return {name};

  std::vector<std::string> names;
  for (const char state : kStateLetters) names.emplace_back(name)[dot - 1] = state;
  return names;
}

// Null for a missing image, except the normal one: that is empty, so that no other image moves up
// into its state. Resources last as long as the module, so the stream needs no copy.
host::Stream OpenResourceStream(const std::string& name) {
  const char* type =
      Contains(name, ".png") ? velmora::kResourceTypeImage : velmora::kResourceTypeRawData;
  const auto bytes = platform::FindModuleResource(platform::OwnModule(), type, name.c_str());
  if (!bytes && LetterBefore(name, name.find('.')) != 'N') return {};
  return host::OpenMemoryStream(bytes.value_or(""));
}

host::Icon CreateIconBundle(const std::vector<std::string>& names) {
  std::vector<host::Stream> images;
  for (const std::string& name : names) {
    host::Stream image = OpenResourceStream(name);
    if (!image) continue;
    images.push_back(std::move(image));
    // The first bundle found ends the loop, so the names after it are not opened.
    if (Contains(name, ".bundle")) return host::MakeIcon(std::move(images), /*is_bundle=*/true);
  }
  return images.empty() ? host::Icon() : host::MakeIcon(std::move(images), /*is_bundle=*/false);
}

}  // namespace

velmora::HostIcon GetIconByName(const char* name) noexcept {
  const std::size_t length = QBstrnlen_safe(name, kNameLimit);
  if (length == 0 || length == kNameLimit || IsPrefixedPdfName(name)) return nullptr;

  // The lookup builds a std::string and may throw, so it has to stay in here: the function is
  // noexcept.
  return host::Protected(nullptr, [&] {
    auto cached = icon_cache.find(name);
    if (cached == icon_cache.end()) {
      // The icon is made before the entry, so a load that raises leaves nothing behind and the
      // next call tries again.
      cached = icon_cache.emplace(name, CreateIconBundle(ImageNamesOf(name))).first;
    }
    return cached->second.get();
  });
}

void ClearIconCache() { icon_cache.clear(); }

}  // namespace cirrolink
