// The icons among the resources of the plug-in's own module.

#pragma once

#include "velmora/view.h"

namespace cirrolink {

// The host's icon callback: null when there is no such icon. A name whose stem ends in N, D or H
// ("searchN.png") stands for all three images: normal, disabled and hover. The icon stays the
// plug-in's, and lasts until the cache is cleared.
velmora::HostIcon GetIconByName(const char* name) noexcept;

void ClearIconCache();

}  // namespace cirrolink
