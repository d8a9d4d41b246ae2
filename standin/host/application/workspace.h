// The host's windows onto documents, its menus, and its notifications.
//
// A test shows an open document with ShowDocument (documents/views.h), and then acts as a user:
//
//   host.workspace().Pick("Cirrolink:SPCheckIn");
//
// The menubar holds a File menu whose item "Cirrolink:SharePointServer" has the four items of the
// SharePoint submenu, as the host's own menu definition gives them.

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "standin/host/runtime/runtime.h"

namespace standin {

class Document;

struct MenuItem;

struct Menu {
  std::string name;
  std::vector<MenuItem> items;
};

struct MenuItem {
  std::string name;
  velmora::MenuEnableProc enable = nullptr;
  void* enable_data = nullptr;
  velmora::MenuExecuteProc execute = nullptr;
  void* execute_data = nullptr;
  std::unique_ptr<Menu> submenu;
};

// One window onto a document.
struct View {
  velmora::ViewDocument handle = nullptr;
  std::shared_ptr<Document> document;
  std::uint32_t flags = 0;  // Of the model document.
  bool discard_changes = false;
  // Set by whoever shows the document: the host's "Save", and its closing and opening again.
  std::function<velmora::HostFile()> file;
  std::function<velmora::ErrorCode()> save;
  std::function<void()> revert;
};

class Workspace {
 public:
  explicit Workspace(Runtime& runtime);

  // Menus. Change them before the module starts.
  Menu menubar;
  std::int32_t menu_layout_kind = 0;

  // Whether the item can be picked: it and every item above it are enabled. Throws
  // std::logic_error when there is no such item.
  bool IsEnabled(const std::string& item);
  // Picks it, as a user does. Throws std::logic_error when it is missing or disabled.
  // Answers false when the item has no procedure to run, as before its owner installs one.
  bool Pick(const std::string& item);

  // The windows, the active one last. Each is the module's to hear of through notifications.
  std::vector<View> views;
  View* active() { return views.empty() ? nullptr : &views.back(); }
  // Tells the module, as the host does once it has opened a document.
  void NotifyOpened(const View& view);

  std::size_t live_menu_references() const { return references_.size(); }
  // Forgets the module's procedures and its registrations.
  void ForgetModule();

 private:
  struct Registration {
    std::int32_t notification;
    velmora::Routine callback;
    void* data;
  };

  void BindMenus(Runtime& runtime);
  void BindViews(Runtime& runtime);
  MenuItem* FindItem(Menu& menu, const std::string& name, std::vector<MenuItem*>& above);
  void CallModule(const std::function<void()>& body);
  View& ViewOf(const void* handle);

  struct Reference {
    Menu* menu = nullptr;
    MenuItem* item = nullptr;
  };
  velmora::HostMenu Refer(Menu* menu);
  velmora::HostMenuItem Refer(MenuItem* item);
  Reference& Referenced(const void* handle);

  Runtime& runtime_;
  std::vector<Registration> registrations_;
  std::map<std::uintptr_t, Reference> references_;  // What the module holds.
};

}  // namespace standin
