#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "standin/host/dialogs/dialogs.h"
#include "standin/host/os.h"
#include "standin/host/runtime/handles.h"

namespace standin {
namespace {

std::string Localized(const std::string& text, const Dictionary& dictionary) {
  if (!text.starts_with("$$$")) return text;
  const auto found = dictionary.find(text.substr(3));
  return found == dictionary.end() ? text : found->second;
}

std::size_t CountCharacters(const std::string& utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::string FirstCharacters(const std::string& utf8, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < utf8.size(); ++end) {
    if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return utf8.substr(0, end);
}

}  // namespace

std::string FormatNumber(double value, std::int32_t precision) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", precision < 0 ? 0 : precision, value);
  return buffer;
}

Dialog::Dialog(Dialogs& manager, std::string name, std::int32_t resource_id, std::int32_t style,
               const Layout& layout, const Dictionary& dictionary)
    : manager_(manager),
      name_(std::move(name)),
      resource_id_(resource_id),
      style_(style),
      title_(Localized(layout.title, dictionary)),
      handle_(reinterpret_cast<std::uintptr_t>(NewHandle<velmora::HostDialog>())),
      window_(os::MakeWindow("VelmoraDialog", os::kDialogWindowBox)) {
  for (const LayoutItem& entry : layout.items) {
    auto item = std::make_unique<DialogItem>();
    item->id = entry.id;
    item->kind = entry.kind;
    item->parent = entry.parent;
    item->handle = reinterpret_cast<std::uintptr_t>(NewHandle<velmora::HostDialogItem>());
    item->text = Localized(entry.text, dictionary);
    item->visible = !entry.Has("hidden");
    item->enabled = !entry.Has("disabled");
    item->numeric = entry.Has("numeric");
    items_.push_back(std::move(item));
  }
  UpdateShown();
}

Dialog::~Dialog() { os::DestroyWindow(window_); }

DialogItem& Dialog::AddItem(velmora::ItemId id, std::string kind, std::string text) {
  auto item = std::make_unique<DialogItem>();
  item->id = id;
  item->kind = std::move(kind);
  item->handle = reinterpret_cast<std::uintptr_t>(NewHandle<velmora::HostDialogItem>());
  item->text = std::move(text);
  DialogItem& added = *items_.emplace_back(std::move(item));
  UpdateShown();
  return added;
}

void Dialog::RemoveItem(const DialogItem& item) {
  std::erase_if(items_, [&](const auto& held) { return held.get() == &item; });
}

bool Dialog::Has(velmora::ItemId id) const {
  for (const auto& item : items_) {
    if (item->id == id) return true;
  }
  return false;
}

const DialogItem& Dialog::Item(velmora::ItemId id) const {
  for (const auto& item : items_) {
    if (item->id == id) return *item;
  }
  throw std::logic_error("dialog " + name_ + " has no item " + ItemIdText(id));
}

bool Dialog::Shows(velmora::ItemId id) const { return Has(id) && Item(id).shown; }

std::vector<const DialogItem*> Dialog::ShownItems() const {
  std::vector<const DialogItem*> shown;
  for (const auto& item : items_) {
    if (item->shown) shown.push_back(item.get());
  }
  return shown;
}

std::vector<std::vector<std::string>> Dialog::Rows(velmora::ItemId list) const {
  const DialogItem& item = Item(list);
  std::vector<std::vector<std::string>> rows;
  for (const ListRow& row : item.rows) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (const ListColumn& column : item.columns) {
      const auto cell = row.cells.find(column.id);
      cells.push_back(cell == row.cells.end() ? "" : cell->second);
    }
  }
  return rows;
}

void Dialog::UpdateShown() {
  for (const auto& item : items_) {
    bool shown = item->visible;
    for (std::string parent = item->parent; shown && !parent.empty();) {
      const DialogItem& holder = Item(ParseItemId(parent));
      shown = holder.visible;
      parent = holder.parent;
    }
    item->shown = shown;
  }
}

DialogItem& Dialog::Usable(velmora::ItemId id, const char* kind) {
  if (closed()) throw std::logic_error("dialog " + name_ + " is closed");
  auto& item = const_cast<DialogItem&>(Item(id));
  if (!item.shown) throw std::logic_error("item " + ItemIdText(id) + " does not show");
  if (!item.enabled) throw std::logic_error("item " + ItemIdText(id) + " is disabled");
  if (kind && item.kind != kind) {
    throw std::logic_error("item " + ItemIdText(id) + " is no " + kind);
  }
  return item;
}

void Dialog::SendEvent(DialogItem& item, std::int32_t kind) {
  // A copy: a handler may add handlers.
  const std::vector<DialogItem::Handler> handlers = item.handlers;
  for (const DialogItem::Handler& handler : handlers) {
    if (handler.kind != kind) continue;
    DialogEvent event = {handler.user_data};
    manager_.CallModule([&] { handler.procedure(reinterpret_cast<velmora::HostEvent>(&event)); });
  }
}

bool Dialog::Type(velmora::ItemId id, const std::string& text) {
  DialogItem& item = Usable(id, nullptr);
  if (item.kind != "edit" && item.kind != "textpopup") {
    throw std::logic_error("item " + ItemIdText(id) + " takes no typing");
  }
  std::string typed = text;
  if (item.numeric && !typed.empty()) {
    char* end = nullptr;
    const double number = std::strtod(typed.c_str(), &end);
    if (end == typed.c_str() || *end != '\0' || !std::isfinite(number)) return false;
    const double kept = std::fmax(item.minimum, std::fmin(item.maximum, number));
    typed = FormatNumber(kept, item.precision);
  }
  if (item.max_length && CountCharacters(typed) > *item.max_length) {
    typed = FirstCharacters(typed, *item.max_length);
  }
  const bool changed = typed != item.text;
  item.text = typed;
  if (changed) SendEvent(item, velmora::kEventValueChanged);
  return true;
}

void Dialog::Check(velmora::ItemId id, bool checked) {
  DialogItem& item = Usable(id, "check");
  const bool changed = item.checked != checked;
  item.checked = checked;
  if (changed) SendEvent(item, velmora::kEventValueChanged);
}

void Dialog::Choose(velmora::ItemId id, const std::string& entry) {
  DialogItem& item = Usable(id, nullptr);
  if (item.kind != "popup" && item.kind != "textpopup") {
    throw std::logic_error("item " + ItemIdText(id) + " is no popup");
  }
  if (std::find(item.entries.begin(), item.entries.end(), entry) == item.entries.end()) {
    throw std::logic_error("popup " + ItemIdText(id) + " has no entry " + entry);
  }
  const bool changed = item.text != entry;
  item.text = entry;
  if (changed) SendEvent(item, velmora::kEventValueChanged);
}

void Dialog::CheckRow(velmora::ItemId list, std::size_t row, bool checked) {
  DialogItem& item = Usable(list, "list");
  if (!item.check_boxes) throw std::logic_error("list " + ItemIdText(list) + " has no boxes");
  item.rows.at(row).check_state = checked ? velmora::kRowChecked : velmora::kRowUnchecked;
}

void Dialog::DoubleClickRow(velmora::ItemId list, std::size_t row) {
  DialogItem& item = Usable(list, "list");
  item.selected_row = item.rows.at(row).id;
  SendEvent(item, velmora::kEventDoubleClick);
}

void Dialog::Press(velmora::ItemId button) {
  DialogItem& item = Usable(button, "button");
  DialogNotifier notifier = {velmora::kNotifierUserChanged, &item};
  if (item.notify) {
    const velmora::ItemNotifyProc notify = item.notify;
    manager_.CallModule([&] {
      notify(reinterpret_cast<velmora::HostDialogItem>(item.handle),
             reinterpret_cast<velmora::HostNotifier>(&notifier));
    });
  } else if (button == velmora::kItemOk || button == velmora::kItemCancel) {
    Close(button);
  }
  if (!closed() && notify_) {
    manager_.CallModule([&] {
      notify_(reinterpret_cast<velmora::HostDialog>(handle_),
              reinterpret_cast<velmora::HostNotifier>(&notifier));
    });
  }
}

}  // namespace standin
