/*
 * Keeps a menu bar, notification registrations and the shown documents, and lets a module work on
 * them through handles. Menu handles come from Refer and are looked up by Referenced until
 * released; document handles are matched against `views`. In the other direction, Pick, IsEnabled
 * and NotifyOpened call the procedures that the module set, through CallModule, which notes an
 * escaping error as a misuse. These procedures are kept as plain pointers, so ForgetModule must
 * run before the module's code goes away.
 */
#include "standin/host/application/workspace.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "standin/host/runtime/handles.h"

namespace standin {
namespace {

using velmora::Bool16;
using velmora::HostMenu;
using velmora::HostMenuItem;

MenuItem Item(std::string name, std::unique_ptr<Menu> submenu = nullptr) {
  MenuItem item;
  item.name = std::move(name);
  item.submenu = std::move(submenu);
  return item;
}

std::unique_ptr<Menu> MakeMenu(std::string name, std::vector<std::string> items) {
  auto menu = std::make_unique<Menu>();
  menu->name = std::move(name);
  for (std::string& item : items) menu->items.push_back(Item(std::move(item)));
  return menu;
}

}  // namespace

Workspace::Workspace(Runtime& runtime) : runtime_(runtime) {
  auto file = MakeMenu("File", {"Open", "Save"});
  // Goes between Open and Save. It is added afterwards because a MenuItem owns its submenu and
  // cannot be copied out of an initializer list.
  file->items.insert(
      file->items.begin() + 1,
      Item("Cirrolink:SharePointServer",
           MakeMenu("", {"Cirrolink:SPCheckOut", "Cirrolink:SPCheckIn",
                         "Cirrolink:SPDiscardCheckOut", "Cirrolink:SPPrepDocProps"})));
  menubar.items.push_back(Item("File", std::move(file)));
  menubar.items.push_back(Item("Edit", MakeMenu("Edit", {"Undo"})));
  BindMenus(runtime);
  BindViews(runtime);
}

// What a procedure raises ends here, and the caller goes on with the values it had set before the
// call.
void Workspace::CallModule(const std::function<void()>& body) {
  if (runtime_.frames.Attempt(body)) {
    runtime_.misuses.push_back("an error escaped a menu or notification procedure");
  }
}

// Searches depth first and leaves in `above` the items whose submenus lead to the find, outermost
// first. For "Cirrolink:SPCheckIn" these are File and Cirrolink:SharePointServer; for "File" there
// are none. A failed search leaves `above` as it was, because each push is undone.
MenuItem* Workspace::FindItem(Menu& menu, const std::string& name, std::vector<MenuItem*>& above) {
  for (MenuItem& item : menu.items) {
    if (item.name == name) return &item;
    if (!item.submenu) continue;
    above.push_back(&item);
    if (MenuItem* found = FindItem(*item.submenu, name, above)) return found;
    above.pop_back();
  }
  return nullptr;
}

// An item is enabled only if the items above it are too. Steps without a procedure count as
// enabled, and the first refusal ends the walk, so procedures further in are not called.
bool Workspace::IsEnabled(const std::string& name) {
  std::vector<MenuItem*> path;
  MenuItem* item = FindItem(menubar, name, path);
  if (!item) throw std::logic_error("the menus have no item " + name);
  path.push_back(item);
  for (const MenuItem* step : path) {
    if (!step->enable) continue;
    // Stays 0 if the procedure raises, which then counts as disabled.
    Bool16 enabled = 0;
    CallModule([&] { enabled = step->enable(step->enable_data); });
    if (!enabled) return false;
  }
  return true;
}

bool Workspace::Pick(const std::string& name) {
  if (!IsEnabled(name)) throw std::logic_error("the menu item " + name + " is disabled");
  std::vector<MenuItem*> path;
  // The dereference holds because IsEnabled has already thrown for an unknown name.
  const MenuItem& item = *FindItem(menubar, name, path);
  if (!item.execute) return false;
  CallModule([&] { item.execute(item.execute_data); });
  return true;
}

void Workspace::NotifyOpened(const View& view) {
  // A copy: a procedure may unregister itself.
  const std::vector<Registration> registrations = registrations_;
  // Working from the copy also means that a procedure registered during the loop is first called
  // at the next opening.
  for (const Registration& registration : registrations) {
    if (registration.notification != velmora::kNotificationDocumentOpened) continue;
    // Registrations store every callback as a Routine, so it must be cast back to the type that
    // belongs to this notification before the call.
    const auto procedure =
        reinterpret_cast<velmora::DocumentNotificationProc>(registration.callback);
    CallModule([&] {
      procedure(reinterpret_cast<velmora::ModelDocument>(view.handle), registration.data);
    });
  }
}

// Drops the pointers to the module's procedures. The data pointers of menu items may stay, since
// they are passed only along with a procedure.
void Workspace::ForgetModule() {
  registrations_.clear();
  const std::function<void(Menu&)> forget = [&](Menu& menu) {
    for (MenuItem& item : menu.items) {
      item.enable = nullptr;
      item.execute = nullptr;
      if (item.submenu) forget(*item.submenu);
    }
  };
  forget(menubar);
}

// Each call records another handle, even for the same menu, and each needs its own release. No
// menu gives a null handle and records nothing.
HostMenu Workspace::Refer(Menu* menu) {
  if (!menu) return nullptr;
  const auto handle = NewHandle<HostMenu>();
  references_[reinterpret_cast<std::uintptr_t>(handle)] = {menu, nullptr};
  return handle;
}

// The entry points straight into a menu's `items`, so that vector must not grow or shrink while
// item handles are held.
HostMenuItem Workspace::Refer(MenuItem* item) {
  if (!item) return nullptr;
  const auto handle = NewHandle<HostMenuItem>();
  references_[reinterpret_cast<std::uintptr_t>(handle)] = {nullptr, item};
  return handle;
}

// An unknown or already released handle is noted as a misuse and refused.
Workspace::Reference& Workspace::Referenced(const void* handle) {
  const auto found = references_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == references_.end()) {
    runtime_.misuses.push_back("a menu or menu item that is not held was used");
    throw HostError{velmora::kErrorBadArgument};
  }
  return found->second;
}

void Workspace::BindMenus(Runtime& runtime) {
  using T = velmora::VelmViewTable;
  using U = velmora::VelmViewUserInterfaceTable;
  // A held handle of the wrong kind is refused without a misuse; its entry has the other pointer
  // set.
  const auto menu_of = [this](const void* handle) -> Menu& {
    Reference& reference = Referenced(handle);
    if (!reference.menu) throw HostError{velmora::kErrorBadArgument};
    return *reference.menu;
  };
  const auto item_of = [this](const void* handle) -> MenuItem& {
    Reference& reference = Referenced(handle);
    if (!reference.item) throw HostError{velmora::kErrorBadArgument};
    return *reference.item;
  };

  runtime.Bind<&T::GetMenubar>(Answers{HostMenu{nullptr}}, [this] { return Refer(&menubar); });
  runtime.Bind<&T::GetMenuByIndex>(
      Answers{HostMenu{nullptr}}, [this, menu_of](HostMenu handle, std::int32_t index) {
        Menu& bar = menu_of(handle);
        // Null stands for an index out of range as well as for an item without a submenu.
        if (index < 0 || index >= static_cast<std::int32_t>(bar.items.size())) return HostMenu{};
        return Refer(bar.items[index].submenu.get());
      });
  runtime.Bind<&T::FindMenuByName>(Answers{HostMenu{nullptr}},
                                   [this, menu_of](HostMenu handle, const char* name) {
                                     // Looks at the direct items alone and compares the submenu's
                                     // name, not the item's. FindMenuItemByName goes through all
                                     // levels by item name.
                                     for (MenuItem& item : menu_of(handle).items) {
                                       if (item.submenu && name && item.submenu->name == name)
                                         return Refer(item.submenu.get());
                                     }
                                     return HostMenu{};
                                   });
  runtime.Bind<&U::FindMenuItemByName>(
      Answers{HostMenuItem{nullptr}}, [this, menu_of](HostMenu handle, const char* name) {
        std::vector<MenuItem*> above;
        return name ? Refer(FindItem(menu_of(handle), name, above)) : HostMenuItem{};
      });
  runtime.Bind<&T::GetSubmenu>(Answers{HostMenu{nullptr}}, [this, item_of](HostMenuItem item) {
    return Refer(item_of(item).submenu.get());
  });
  runtime.Bind<&T::SetMenuItemEnableProc>(
      Raises{}, [item_of](HostMenuItem handle, velmora::MenuEnableProc procedure, void* data) {
        MenuItem& item = item_of(handle);
        // A null procedure takes the old one away, and IsEnabled then passes over the item.
        item.enable = procedure;
        item.enable_data = data;
      });
  runtime.Bind<&T::SetMenuItemExecuteProc>(
      Raises{}, [item_of](HostMenuItem handle, velmora::MenuExecuteProc procedure, void* data) {
        MenuItem& item = item_of(handle);
        item.execute = procedure;
        item.execute_data = data;
      });
  const auto release = [this](const void* handle) {
    // Called for its check, since erasing an unknown handle would pass silently. The menu or item
    // itself stays.
    Referenced(handle);
    references_.erase(reinterpret_cast<std::uintptr_t>(handle));
  };
  runtime.Bind<&T::ReleaseMenuItem>(NeverFails{}, [release](HostMenuItem item) { release(item); });
  runtime.Bind<&T::ReleaseMenu>(NeverFails{}, [release](HostMenu menu) { release(menu); });
  runtime.Bind<&U::GetMenuLayoutKind>(Answers{0}, [this] { return menu_layout_kind; });

  runtime.Bind<&T::RegisterNotification>(
      Raises{}, [this](std::int32_t notification, velmora::ExtensionId, velmora::Routine callback,
                       void* data) {
        // Refused here because NotifyOpened calls it without a test for null.
        if (!callback) throw HostError{velmora::kErrorBadArgument};
        registrations_.push_back({notification, callback, data});
      });
  runtime.Bind<&T::UnregisterNotification>(
      NeverFails{}, [this](std::int32_t notification, velmora::ExtensionId,
                           velmora::Routine callback, void* data) {
        // All three values must match. A registration made twice goes in one call, and no match
        // changes nothing.
        std::erase_if(registrations_, [&](const Registration& registration) {
          return registration.notification == notification && registration.callback == callback &&
                 registration.data == data;
        });
      });
}

// Model and view documents share one handle value, so either kind finds its view here.
View& Workspace::ViewOf(const void* handle) {
  for (View& view : views) {
    if (view.handle == handle) return view;
  }
  runtime_.misuses.push_back("a document that is not shown was used");
  throw HostError{velmora::kErrorBadArgument};
}

void Workspace::BindViews(Runtime& runtime) {
  using T = velmora::VelmViewTable;
  using velmora::ModelDocument;
  using velmora::ViewDocument;
  runtime.Bind<&velmora::VelmViewUserInterfaceTable::GetActiveViewDoc>(
      Answers{ViewDocument{nullptr}}, [this] { return active() ? active()->handle : nullptr; });
  runtime.Bind<&T::GetModelDoc>(Answers{ModelDocument{nullptr}}, [this](ViewDocument view) {
    return reinterpret_cast<ModelDocument>(ViewOf(view).handle);
  });
  runtime.Bind<&T::SaveViewDocument>(Raises{}, [this](ViewDocument handle) {
    View& view = ViewOf(handle);
    // A view without a save function cannot be saved; a nonzero code from the function is raised
    // unchanged.
    if (!view.save) throw HostError{velmora::kErrorGeneral};
    if (const velmora::ErrorCode error = view.save()) throw HostError{error};
  });
  runtime.Bind<&T::SetViewDocFlag>(Raises{}, [this](ViewDocument view, std::int32_t flag) {
    // Other flags do nothing, and their document is not looked up.
    if (flag == velmora::kViewFlagDiscardChanges) ViewOf(view).discard_changes = true;
  });
  runtime.Bind<&T::RevertDocument>(
      Raises{}, [this](velmora::HostPath path, velmora::HostFileSystem, std::int32_t) {
        // The path must not be null but does not choose the document: the active one is reverted.
        if (!path || !active() || !active()->revert) throw HostError{velmora::kErrorBadArgument};
        active()->revert();
      });

  runtime.Bind<&velmora::PDModelTable::GetDocumentFile>(
      Answers{velmora::HostFile{nullptr}}, [this](ModelDocument document) -> velmora::HostFile {
        // A view without a file function answers null.
        return ViewOf(document).file ? ViewOf(document).file() : nullptr;
      });
  runtime.Bind<&velmora::PDModelTable::GetDocumentFlags>(
      Answers{std::uint32_t{0}}, [this](ModelDocument document) { return ViewOf(document).flags; });
  runtime.Bind<&velmora::CoreToolTable::SetDocumentFlags>(
      Raises{},
      [this](ModelDocument document, std::uint32_t flags) { ViewOf(document).flags = flags; });
}

}  // namespace standin
