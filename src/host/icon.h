// The host's icons.

#pragma once

#include <vector>

#include "host/owner.h"
#include "host/stream.h"
#include "velmora/view.h"

namespace cirrolink::host {

using IconView = View<velmora::HostIcon>;

void DestroyIcon(IconView icon) noexcept;
using Icon = Owner<IconView, DestroyIcon>;

// An icon with one image for each of its states, in their order. Null when the host can make
// nothing of them. May raise.
Icon MakeIcon(std::vector<Stream> images, bool is_bundle);

}  // namespace cirrolink::host
