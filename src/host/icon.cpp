#include "host/icon.h"

#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink::host {

void DestroyIcon(IconView icon) noexcept {
  Attempt([&] { VelmView().DestroyIcon(icon.get()); });
}

Icon MakeIcon(std::vector<Stream> images, bool is_bundle) {
  std::vector<velmora::HostIconBundleEntry> entries(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    entries[i].image = images[i].Release();
    entries[i].state = static_cast<std::uint16_t>(i);
  }
  return Icon(VelmView().CreateIconBundle(is_bundle, entries.data(),
                                          static_cast<std::uint32_t>(entries.size())));
}

}  // namespace cirrolink::host
