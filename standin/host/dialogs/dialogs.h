// The dialog manager. It draws nothing: it builds a dialog's items from the module's layout
// resource, holds their texts, values, limits, entries, rows and check states, and calls the module
// back as a real manager would. Each dialog, and the application and a document, has a hidden
// window, a real one on Windows (see os::MakeWindow), so that the module can place dialogs and mark
// their windows. A test, or a person at the terminal, acts in the dialog as a user:
//
//   host.dialogs().scripts.push_back([](standin::Dialog& dialog) {
//     dialog.Type("edtc", "Fixed the totals");
//     dialog.Press(velmora::kItemOk);
//   });
//
// Each dialog that runs takes the next script, or else is given to `on_dialog`. A dialog that is
// still open when its script is done is closed with Cancel, as by the Escape key.

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/host/application/resources.h"
#include "standin/host/dialogs/layout.h"
#include "standin/host/runtime/runtime.h"

namespace standin {

class Dialogs;

// What the manager hands to the module's procedures as events and notifiers.
struct DialogEvent {
  void* user_data;
};
struct DialogNotifier {
  const char* type;
  void* target;
};

// A number as a numeric item shows it.
std::string FormatNumber(double value, std::int32_t precision);

struct ListColumn {
  std::uint32_t id = 0;
  std::string title;
  std::int32_t width = 0;
};

struct ListRow {
  std::uint32_t id = 0;
  std::map<std::uint32_t, std::string> cells;  // By column id.
  std::int32_t check_state = velmora::kRowUnchecked;
};

struct DialogItem {
  velmora::ItemId id = 0;
  std::string kind;
  std::string parent;
  std::uintptr_t handle = 0;  // Of every face of the item.

  std::string text;  // Of a popup, its current entry.
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  std::optional<std::size_t> max_length;  // In characters.

  bool numeric = false;
  std::int32_t precision = 0;
  double minimum = -std::numeric_limits<double>::infinity();
  double maximum = std::numeric_limits<double>::infinity();

  std::vector<std::string> entries;  // Of a popup.

  std::vector<ListColumn> columns;
  std::vector<ListRow> rows;
  bool check_boxes = false;
  std::uint32_t selected_row = velmora::kNoRow;

  // The module's.
  void* user_data = nullptr;
  velmora::ItemNotifyProc notify = nullptr;
  velmora::ItemDestroyProc destroy = nullptr;
  struct Handler {
    std::int32_t kind;
    velmora::ItemEventProc procedure;
    void* user_data;
  };
  std::vector<Handler> handlers;

  // Whether it shows: it and every panel that holds it are visible.
  bool shown = true;
};

// One dialog while it runs. Every action throws std::logic_error for what a user could not do: an
// item that is missing, hidden or disabled, or of another kind.
class Dialog {
 public:
  Dialog(Dialogs& manager, std::string name, std::int32_t resource_id, std::int32_t style,
         const Layout& layout, const Dictionary& dictionary);
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  const std::string& name() const { return name_; }
  std::int32_t resource_id() const { return resource_id_; }
  const std::string& title() const { return title_; }
  std::int32_t style() const { return style_; }

  // Its own window (see os::MakeWindow), and the one that it was made over.
  void* window() const { return window_; }
  void* parent() const { return parent_; }
  bool visible() const { return visible_ && !closed(); }
  // Where the module put it, if it did, and whether it asked to have it centred.
  std::optional<velmora::DialogRect> bounds;
  bool centred = false;

  bool Has(velmora::ItemId id) const;
  // Also finds an item that does not show. Throws std::logic_error when there is none.
  const DialogItem& Item(velmora::ItemId id) const;
  const DialogItem& Item(const char (&id)[5]) const { return Item(velmora::MakeItemId(id)); }
  bool Shows(velmora::ItemId id) const;
  bool Shows(const char (&id)[5]) const { return Shows(velmora::MakeItemId(id)); }
  // The items that show, in the order of the layout.
  std::vector<const DialogItem*> ShownItems() const;
  // The texts of a list's cells, row by row, in the order of its columns.
  std::vector<std::vector<std::string>> Rows(velmora::ItemId list) const;

  // Replaces the text of an edit item, as far as its limits let it: a longer text is cut at its
  // maximum length; a numeric item refuses what is no number, and keeps its value within its
  // limits and precision. Answers whether the item took the text.
  bool Type(velmora::ItemId id, const std::string& text);
  bool Type(const char (&id)[5], const std::string& text) {
    return Type(velmora::MakeItemId(id), text);
  }
  void Check(velmora::ItemId id, bool checked);
  void Check(const char (&id)[5], bool checked) { Check(velmora::MakeItemId(id), checked); }
  // Makes an entry of a popup the current one.
  void Choose(velmora::ItemId id, const std::string& entry);
  void Choose(const char (&id)[5], const std::string& entry) {
    Choose(velmora::MakeItemId(id), entry);
  }
  // Rows count from 0, in the order shown.
  void CheckRow(velmora::ItemId list, std::size_t row, bool checked);
  void DoubleClickRow(velmora::ItemId list, std::size_t row);
  void Press(velmora::ItemId button);

  // An item that the module adds while the dialog runs, after those of the layout.
  DialogItem& AddItem(velmora::ItemId id, std::string kind, std::string text);
  void RemoveItem(const DialogItem& item);

  bool closed() const { return closed_by_.has_value(); }
  velmora::ItemId closed_by() const { return closed_by_.value_or(velmora::kItemCancel); }

 private:
  friend class Dialogs;
  DialogItem& Usable(velmora::ItemId id, const char* kind);
  void SendEvent(DialogItem& item, std::int32_t kind);
  void UpdateShown();
  void Close(velmora::ItemId id) { closed_by_.emplace(id); }

  Dialogs& manager_;
  std::string name_;
  std::int32_t resource_id_;
  std::int32_t style_;
  std::string title_;
  std::uintptr_t handle_ = 0;
  void* window_;
  void* parent_ = nullptr;
  bool visible_ = true;
  std::vector<std::unique_ptr<DialogItem>> items_;
  std::optional<velmora::ItemId> closed_by_;

  // The module's.
  void* user_data_ = nullptr;
  velmora::DialogNotifyProc notify_ = nullptr;
  velmora::DialogDestroyProc destroy_ = nullptr;
  velmora::DialogAnalyticsProc analytics_ = nullptr;
};

class Dialogs {
 public:
  Dialogs(Runtime& runtime, Resources& resources);
  ~Dialogs();
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  std::deque<std::function<void(Dialog&)>> scripts;
  std::function<void(Dialog&)> on_dialog;

  // What "GetUIScale" answers.
  double ui_scale = 1.0;

  // The names of the dialogs that ran, in order, and the item that closed each.
  struct Run {
    std::string name;
    std::int32_t resource_id;
    velmora::ItemId closed_by;
    void* parent;  // The window that it was made over.
  };
  std::vector<Run> runs;

  // Dialogs open now; the last is the innermost.
  std::size_t open() const { return stack_.size(); }

  // A host in a sandbox, whose module makes its dialogs in steps.
  bool sandboxed = false;
  bool context_ready = true;
  int context_preparations = 0;  // How often the module got the context ready.
  // The host's windows around dialogs that are still there, and those attached to a parent.
  std::size_t live_windows() const { return windows_; }
  std::size_t attached_windows() const { return attached_; }
  std::size_t windows_made = 0;

  // The application's window, and a document's; each as a parent handle and as the system's window
  // (see os::MakeWindow). The first is the parent of a module's modal dialogs.
  velmora::ParentHandle app_parent() const { return app_parent_; }
  velmora::ParentHandle document_parent() const { return document_parent_; }
  void* app_window() const { return app_window_; }
  void* document_window() const { return document_window_; }
  // Put as "WindowCreationParent" on the window of every dialog made from now on, as the
  // application does for a dialog that it opens over a window of its own.
  void* creation_parent = nullptr;

  // What the module asked of the host windows around its dialogs, by the names of the calls:
  // "PrepareWindowPlacement", "SetWindowFrame", "ActivateWindow", "DeactivateWindow".
  std::vector<std::string> window_calls;
  // The texts that help was shown for.
  std::vector<std::string> help_shown;
  // In a sandbox: the windows that the module enabled (true) or disabled through the broker.
  std::vector<std::pair<void*, bool>> sandbox_enables;
  // What the host finds dialog icons by name with; null when no module gave it one.
  velmora::DialogIconProc icon_procedure = nullptr;
  // What the host's timer answers.
  bool timer_running = false;

 private:
  friend class Dialog;

  velmora::ItemId RunModal(velmora::ModuleHandle context, const char* name,
                           std::int32_t resource_id, velmora::DialogInitProc init, void* user_data,
                           std::int32_t style, void* parent);
  // The three steps of a run. Create answers null when there is no such layout.
  Dialog* Create(velmora::ModuleHandle context, const char* name, std::int32_t resource_id,
                 velmora::DialogInitProc init, void* user_data, std::int32_t style, void* parent);
  velmora::ItemId Loop(Dialog& dialog);
  void Destroy(Dialog& dialog);
  void CloseAndDestroy(Dialog& dialog);
  // Runs a callback of the module in a host frame; what it raises is only noted.
  void CallModule(const std::function<void()>& body);

  Dialog& DialogOf(velmora::HostDialog handle);
  DialogItem& ItemOf(const void* handle);
  DialogItem& ItemOf(const void* handle, const char* kind);

  void BindDialogs(Runtime& runtime);
  void BindItems(Runtime& runtime);
  void BindToolkit(Runtime& runtime);
  void BindLists(Runtime& runtime);
  void BindWindows(Runtime& runtime);
  void BindHostWindows(Runtime& runtime);
  void WindowCall(velmora::HostWindow window, const char* call);

  Runtime& runtime_;
  Resources& resources_;
  std::vector<std::unique_ptr<Dialog>> stack_;
  std::size_t windows_ = 0;
  std::size_t attached_ = 0;
  velmora::ParentHandle app_parent_;
  velmora::ParentHandle document_parent_;
  velmora::HostDocWindow document_host_window_;
  void* app_window_;
  void* document_window_;
  struct Broker : velmora::HostSandboxBroker {
    Dialogs* manager;
  } broker_;
  std::uintptr_t next_handle_ = 0x7D000000;
  std::uint32_t next_row_ = 0;
};

}  // namespace standin
