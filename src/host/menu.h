// The host's menus and menu items, as the plug-in finds them. Finding one holds it until released.

#pragma once

#include "host/owner.h"
#include "velmora/documents.h"

namespace cirrolink::host {

using MenuView = View<velmora::HostMenu>;
using MenuItemView = View<velmora::HostMenuItem>;

void ReleaseMenu(MenuView menu) noexcept;
void ReleaseMenuItem(MenuItemView item) noexcept;
using Menu = Owner<MenuView, ReleaseMenu>;
using MenuItem = Owner<MenuItemView, ReleaseMenuItem>;

// The host's File menu, wherever its menu layout puts it; null when it has none. May raise.
Menu FileMenu();
// Each is null when there is none. May raise.
MenuItem FindMenuItem(MenuView menu, const char* name);
Menu SubmenuOf(MenuItemView item);

}  // namespace cirrolink::host
