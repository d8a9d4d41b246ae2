#include "host/menu.h"

#include "host/tables.h"

namespace cirrolink::host {

void ReleaseMenu(MenuView menu) noexcept { VelmView().ReleaseMenu(menu.get()); }

void ReleaseMenuItem(MenuItemView item) noexcept { VelmView().ReleaseMenuItem(item.get()); }

Menu FileMenu() {
  const Menu menubar(VelmView().GetMenubar());
  if (!menubar) return {};
  if (VelmViewUserInterface().GetMenuLayoutKind() == velmora::kMenuLayoutFirstIsFile) {
    return Menu(VelmView().GetMenuByIndex(menubar.get(), 0));
  }
  return Menu(VelmView().FindMenuByName(menubar.get(), "File"));
}

MenuItem FindMenuItem(MenuView menu, const char* name) {
  return MenuItem(menu ? VelmViewUserInterface().FindMenuItemByName(menu.get(), name) : nullptr);
}

Menu SubmenuOf(MenuItemView item) {
  return Menu(item ? VelmView().GetSubmenu(item.get()) : nullptr);
}

}  // namespace cirrolink::host
