#include "standin/host/dialogs/dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "standin/host/os.h"
#include "standin/host/runtime/handles.h"
#include "standin/host/values/encoding.h"

namespace standin {
namespace {

using velmora::Bool16;
using velmora::HostDialog;
using velmora::HostDialogItem;
using velmora::HostToolkitItem;

// The same in every host of the process, as a module may keep it from one to the next.
constexpr std::uintptr_t kTextPropertyKey = 0x54455854;  // "TEXT"

// Any slot of this file that fails for want of a better answer.
constexpr std::int32_t kRefused = 1;

std::int32_t LengthOf(const std::string& utf8) {
  return static_cast<std::int32_t>(ToUtf16(utf8).size());
}

void CopyOut(const std::string& utf8, char16_t* buffer, std::int32_t length) {
  if (!buffer || length <= 0) return;
  const std::u16string text = ToUtf16(utf8);
  const std::size_t count = std::min<std::size_t>(text.size(), length - 1);
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = u'\0';
}

std::string Read(const char16_t* text) { return text ? ToUtf8(text) : std::string(); }

template <class Handle>
Handle HandleOf(const DialogItem& item) {
  return reinterpret_cast<Handle>(item.handle);
}

double Clamped(const DialogItem& item, double value) {
  return std::fmax(item.minimum, std::fmin(item.maximum, value));
}

void ShowNumber(DialogItem& item, double value) {
  item.text = FormatNumber(Clamped(item, value), item.precision);
}

void SetText(DialogItem& item, const std::string& text) {
  if (item.kind == "popup") {
    if (std::ranges::find(item.entries, text) != item.entries.end()) item.text = text;
    return;
  }
  item.text = text;
}

}  // namespace

Dialogs::Dialogs(Runtime& runtime, Resources& resources)
    : runtime_(runtime),
      resources_(resources),
      app_parent_(NewHandle<velmora::ParentHandle>()),
      document_parent_(NewHandle<velmora::ParentHandle>()),
      document_host_window_(NewHandle<velmora::HostDocWindow>()),
      app_window_(os::MakeWindow("OrmaluVelmora", os::kAppWindowBox)),
      document_window_(os::MakeWindow("VelmoraDocument", os::kDocumentWindowBox)) {
  BindDialogs(runtime);
  BindItems(runtime);
  BindToolkit(runtime);
  BindLists(runtime);
  BindWindows(runtime);
  BindHostWindows(runtime);
  runtime.Bind<&velmora::VelmViewUserInterfaceTable::GetUIScale>(
      Answers{1.0}, [this](std::int32_t) { return ui_scale; });
}

Dialogs::~Dialogs() {
  os::DestroyWindow(document_window_);
  os::DestroyWindow(app_window_);
}

void Dialogs::CallModule(const std::function<void()>& body) {
  if (runtime_.frames.Attempt(body)) {
    runtime_.misuses.push_back("an error escaped a dialog callback");
  }
}

Dialog& Dialogs::DialogOf(HostDialog handle) {
  for (const auto& dialog : stack_) {
    if (dialog->handle_ == reinterpret_cast<std::uintptr_t>(handle)) return *dialog;
  }
  runtime_.misuses.push_back("a dialog that is not open was used");
  throw HostError{velmora::kErrorBadArgument};
}

DialogItem& Dialogs::ItemOf(const void* handle) {
  for (const auto& dialog : stack_) {
    for (const auto& item : dialog->items_) {
      if (item->handle == reinterpret_cast<std::uintptr_t>(handle)) return *item;
    }
  }
  runtime_.misuses.push_back("an item of no open dialog was used");
  throw HostError{velmora::kErrorBadArgument};
}

DialogItem& Dialogs::ItemOf(const void* handle, const char* kind) {
  DialogItem& item = ItemOf(handle);
  if (item.kind != kind) {
    runtime_.misuses.push_back("item " + ItemIdText(item.id) + " was used as a " + kind);
    throw HostError{velmora::kErrorBadArgument};
  }
  return item;
}

Dialog* Dialogs::Create(velmora::ModuleHandle context, const char* name, std::int32_t resource_id,
                        velmora::DialogInitProc init, void* user_data, std::int32_t style,
                        void* parent) {
  const std::string resource_name = "#" + std::to_string(resource_id);
  const auto resource =
      os::FindResource(context, velmora::kResourceTypeLayout, resource_name.c_str());
  if (!resource || !init) return nullptr;
  Layout layout;
  try {
    layout = ParseLayout(*resource);
  } catch (const LayoutError& error) {
    runtime_.misuses.push_back("layout " + resource_name + ": " + error.what());
    return nullptr;
  }

  Dialog& dialog = *stack_.emplace_back(std::make_unique<Dialog>(
      *this, name ? name : "", resource_id, style, layout, resources_.DictionaryOf(context)));
  dialog.user_data_ = user_data;
  dialog.parent_ = parent;
  if (creation_parent)
    os::SetWindowProperty(dialog.window_, "WindowCreationParent", creation_parent);
  velmora::ErrorCode answer = velmora::kNoError;
  CallModule([&] { answer = init(reinterpret_cast<HostDialog>(dialog.handle_)); });
  if (answer != velmora::kNoError) dialog.Close(velmora::kNoDialog);
  return &dialog;
}

velmora::ItemId Dialogs::Loop(Dialog& dialog) {
  if (!dialog.closed()) {
    std::function<void(Dialog&)> script = on_dialog;
    if (!scripts.empty()) {
      script = std::move(scripts.front());
      scripts.pop_front();
    }
    try {
      if (script) script(dialog);
    } catch (const std::exception& error) {
      runtime_.misuses.push_back("in dialog " + dialog.name() + ": " + error.what());
    }
  }
  if (!dialog.closed()) dialog.Close(velmora::kItemCancel);
  return dialog.closed_by();
}

velmora::ItemId Dialogs::RunModal(velmora::ModuleHandle context, const char* name,
                                  std::int32_t resource_id, velmora::DialogInitProc init,
                                  void* user_data, std::int32_t style, void* parent) {
  Dialog* dialog = Create(context, name, resource_id, init, user_data, style, parent);
  if (!dialog) return velmora::kNoDialog;
  const velmora::ItemId closed_by = Loop(*dialog);
  Destroy(*dialog);
  return closed_by;
}

void Dialogs::Destroy(Dialog& dialog) {
  CloseAndDestroy(dialog);
  runs.push_back({dialog.name(), dialog.resource_id(), dialog.closed_by(), dialog.parent()});
  std::erase_if(stack_, [&](const auto& open) { return open.get() == &dialog; });
}

void Dialogs::CloseAndDestroy(Dialog& dialog) {
  const auto handle = reinterpret_cast<HostDialog>(dialog.handle_);
  if (dialog.analytics_) {
    const std::string closed_by = ItemIdText(dialog.closed_by());
    CallModule([&] { dialog.analytics_(dialog.name().c_str(), "closed", closed_by.c_str()); });
  }
  if (dialog.destroy_) CallModule([&] { dialog.destroy_(handle); });
  for (const auto& item : dialog.items_) {
    if (const velmora::ItemDestroyProc destroy = item->destroy) {
      CallModule([&] { destroy(HandleOf<HostDialogItem>(*item)); });
    }
  }
}

void Dialogs::BindDialogs(Runtime& runtime) {
  using T = velmora::UITCORETable;
  runtime.Bind<&T::RunModalDialogFromResource>(
      Answers{velmora::kNoDialog},
      [this](velmora::ModuleHandle context, const char* name, std::int32_t resource_id,
             std::int32_t, velmora::DialogInitProc init, void* user_data, std::int32_t style,
             velmora::NativeWindow parent, void*) {
        return RunModal(context, name, resource_id, init, user_data, style, parent);
      });
  runtime.Bind<&T::CreateDialogFromResource>(
      Answers{HostDialog{nullptr}},
      [this](velmora::ModuleHandle context, const char* name, std::int32_t resource_id,
             std::int32_t, velmora::DialogInitProc init, void* user_data, std::int32_t style,
             velmora::NativeWindow parent) {
        Dialog* dialog = Create(context, name, resource_id, init, user_data, style, parent);
        return dialog ? reinterpret_cast<HostDialog>(dialog->handle_) : nullptr;
      });
  runtime.Bind<&T::RunDialogLoop>(Answers{velmora::kNoDialog},
                                  [this](HostDialog dialog) { return Loop(DialogOf(dialog)); });
  runtime.Bind<&T::DestroyDialog>(NeverFails{},
                                  [this](HostDialog dialog) { Destroy(DialogOf(dialog)); });
  runtime.Bind<&T::GetDialogUserData>(
      Answers{nullptr}, [this](HostDialog dialog) { return DialogOf(dialog).user_data_; });
  runtime.Bind<&T::SetDialogUserData>(
      NeverFails{}, [this](HostDialog dialog, void* data) { DialogOf(dialog).user_data_ = data; });
  runtime.Bind<&T::SetDialogNotifyProc>(
      NeverFails{}, [this](HostDialog dialog, velmora::DialogNotifyProc notify) {
        DialogOf(dialog).notify_ = notify;
      });
  runtime.Bind<&T::SetDialogDestroyProc>(
      NeverFails{}, [this](HostDialog dialog, velmora::DialogDestroyProc destroy) {
        DialogOf(dialog).destroy_ = destroy;
      });
  runtime.Bind<&T::SetDialogAnalyticsProc>(
      NeverFails{}, [this](HostDialog dialog, velmora::DialogAnalyticsProc analytics) {
        DialogOf(dialog).analytics_ = analytics;
      });
  runtime.Bind<&T::DefaultDialogNotify>(
      NeverFails{}, [this](HostDialog dialog, velmora::HostNotifier) { DialogOf(dialog); });
  runtime.Bind<&T::GetDialogStyle>(Raises{},
                                   [this](HostDialog dialog) { return DialogOf(dialog).style(); });
  runtime.Bind<&T::GetDialogWindow>(
      Answers{nullptr}, [this](HostDialog dialog) { return DialogOf(dialog).window(); });
  runtime.Bind<&T::IsDialogVisible>(
      Answers{Bool16{0}}, [this](HostDialog dialog) { return Bool16{DialogOf(dialog).visible()}; });
  runtime.Bind<&T::ShowDialog>(
      Raises{}, [this](HostDialog dialog, Bool16 show) { DialogOf(dialog).visible_ = show != 0; });
  runtime.Bind<&T::GetDialogBounds>(
      Raises{}, [this](HostDialog handle, velmora::DialogRect* bounds) {
        const Dialog& dialog = DialogOf(handle);
        constexpr os::WindowBox kMade = os::kDialogWindowBox;
        if (bounds) {
          *bounds = dialog.bounds.value_or(velmora::DialogRect{
              kMade.left, kMade.top, kMade.left + kMade.width, kMade.top + kMade.height});
        }
      });
  runtime.Bind<&T::SetDialogBounds>(Raises{},
                                    [this](HostDialog dialog, const velmora::DialogRect* bounds) {
                                      if (!bounds) throw HostError{velmora::kErrorBadArgument};
                                      DialogOf(dialog).bounds = *bounds;
                                    });
  runtime.Bind<&T::CenterDialog>(Raises{},
                                 [this](HostDialog dialog) { DialogOf(dialog).centred = true; });
  runtime.Bind<&T::GetDialogItem>(
      Answers{HostDialogItem{nullptr}}, [this](HostDialog handle, velmora::ItemId id) {
        const Dialog& dialog = DialogOf(handle);
        return dialog.Has(id) ? HandleOf<HostDialogItem>(dialog.Item(id)) : nullptr;
      });
  runtime.Bind<&T::GetDialogLayoutObject>(Answers{velmora::HostLayout{nullptr}},
                                          [this](HostDialog dialog) {
                                            DialogOf(dialog);
                                            return reinterpret_cast<velmora::HostLayout>(dialog);
                                          });
  runtime.Bind<&T::UpdateLayout>(NeverFails{}, [this](velmora::HostLayout layout) {
    DialogOf(reinterpret_cast<HostDialog>(layout)).UpdateShown();
  });
  runtime.Bind<&T::IsNotifierType>(
      Answers{Bool16{0}}, [](velmora::HostNotifier notifier, const char* type) {
        const auto* sent = reinterpret_cast<const DialogNotifier*>(notifier);
        return Bool16{sent && type && std::strcmp(sent->type, type) == 0};
      });
  runtime.Bind<&T::GetNotifierTarget>(Answers{nullptr}, [](velmora::HostNotifier notifier) {
    return notifier ? reinterpret_cast<const DialogNotifier*>(notifier)->target : nullptr;
  });
  runtime.Bind<&T::ProcessNotifierTarget>(NeverFails{}, [](void*) {});
}

void Dialogs::BindItems(Runtime& runtime) {
  using T = velmora::UITCORETable;
  runtime.Bind<&T::GetItemUserData>(Answers{nullptr},
                                    [this](HostDialogItem item) { return ItemOf(item).user_data; });
  runtime.Bind<&T::SetItemUserData>(
      NeverFails{}, [this](HostDialogItem item, void* data) { ItemOf(item).user_data = data; });
  runtime.Bind<&T::SetItemNotifyProc>(NeverFails{},
                                      [this](HostDialogItem item, velmora::ItemNotifyProc notify) {
                                        ItemOf(item).notify = notify;
                                      });
  runtime.Bind<&T::SetItemDestroyProc>(
      NeverFails{}, [this](HostDialogItem item, velmora::ItemDestroyProc destroy) {
        ItemOf(item).destroy = destroy;
      });
  runtime.Bind<&T::DefaultItemNotify>(
      NeverFails{}, [this](HostDialogItem handle, velmora::HostNotifier notifier) {
        DialogItem& item = ItemOf(handle);
        const auto* sent = reinterpret_cast<const DialogNotifier*>(notifier);
        const bool closes = item.id == velmora::kItemOk || item.id == velmora::kItemCancel;
        if (!closes || !sent || std::strcmp(sent->type, velmora::kNotifierUserChanged) != 0) return;
        for (const auto& dialog : stack_) {
          if (dialog->Has(item.id) && &dialog->Item(item.id) == &item) dialog->Close(item.id);
        }
      });
  runtime.Bind<&T::CreateItem>(
      Answers{HostDialogItem{nullptr}},
      [this](HostDialog handle, const velmora::HostItemDescription* description,
             velmora::ItemInitProc init, void* data, std::int32_t) -> HostDialogItem {
        Dialog& dialog = DialogOf(handle);
        if (!description || !description->kind || !init) return nullptr;
        DialogItem& item =
            dialog.AddItem(description->id, description->kind, Read(description->text));
        item.user_data = data;
        const auto made = HandleOf<HostDialogItem>(item);
        velmora::ErrorCode answer = velmora::kNoError;
        CallModule([&] { answer = init(made); });
        if (answer == velmora::kNoError) return made;
        dialog.RemoveItem(item);
        return nullptr;
      });
  runtime.Bind<&T::DestroyItem>(NeverFails{}, [this](HostDialogItem handle) {
    DialogItem& item = ItemOf(handle);
    item.user_data = nullptr;
    item.notify = nullptr;
    item.destroy = nullptr;
  });

  runtime.Bind<&T::GetItemTextLength>(
      Answers{0}, [this](HostDialogItem item) { return LengthOf(ItemOf(item).text); });
  runtime.Bind<&T::GetItemText>(Raises{},
                                [this](HostDialogItem item, char16_t* buffer, std::int32_t length) {
                                  CopyOut(ItemOf(item).text, buffer, length);
                                });
  runtime.Bind<&T::SetItemText>(Raises{}, [this](HostDialogItem item, const char16_t* text) {
    SetText(ItemOf(item), Read(text));
  });
  runtime.Bind<&T::SetItemMaxTextLength>(
      Raises{}, [this](HostDialogItem item, std::int32_t length) {
        ItemOf(item).max_length = static_cast<std::size_t>(std::max(length, 0));
      });
  runtime.Bind<&T::IsItemEnabled>(
      Answers{Bool16{0}}, [this](HostDialogItem item) { return Bool16{ItemOf(item).enabled}; });
  runtime.Bind<&T::GetItemBooleanValue>(
      Answers{Bool16{0}}, [this](HostDialogItem item) { return Bool16{ItemOf(item).checked}; });
  runtime.Bind<&T::SetItemBooleanValue>(
      Raises{}, [this](HostDialogItem item, Bool16 value) { ItemOf(item).checked = value != 0; });

  runtime.Bind<&T::GetItemIntValue>(Answers{0}, [this](HostDialogItem handle) {
    const DialogItem& item = ItemOf(handle);
    return static_cast<std::int32_t>(std::trunc(Clamped(item, std::atof(item.text.c_str()))));
  });
  runtime.Bind<&T::SetItemIntValue>(Raises{}, [this](HostDialogItem item, std::int32_t value) {
    ShowNumber(ItemOf(item), value);
  });
  runtime.Bind<&T::SetItemFloatValue>(
      Raises{}, [this](HostDialogItem item, float value) { ShowNumber(ItemOf(item), value); });
  runtime.Bind<&T::SetItemMinInt>(
      Raises{}, [this](HostDialogItem item, std::int32_t limit) { ItemOf(item).minimum = limit; });
  runtime.Bind<&T::SetItemMaxInt>(
      Raises{}, [this](HostDialogItem item, std::int32_t limit) { ItemOf(item).maximum = limit; });
  runtime.Bind<&T::SetItemMinFloat>(
      Raises{}, [this](HostDialogItem item, float limit) { ItemOf(item).minimum = limit; });
  runtime.Bind<&T::SetItemMaxFloat>(
      Raises{}, [this](HostDialogItem item, float limit) { ItemOf(item).maximum = limit; });
  runtime.Bind<&T::SetItemPrecision>(Raises{}, [this](HostDialogItem item, std::int32_t places) {
    ItemOf(item).precision = std::max(places, 0);
  });
}

void Dialogs::BindToolkit(Runtime& runtime) {
  using T = velmora::UITCORETable;
  runtime.Bind<&T::GetItemUIObject>(Answers{HostToolkitItem{nullptr}}, [this](HostDialogItem item) {
    return HandleOf<HostToolkitItem>(ItemOf(item));
  });
  runtime.Bind<&T::GetItemVisualObject>(Answers{kRefused},
                                        [this](HostToolkitItem item, velmora::HostVisual* visual) {
                                          *visual = HandleOf<velmora::HostVisual>(ItemOf(item));
                                          return 0;
                                        });
  runtime.Bind<&T::GetListView>(Answers{kRefused},
                                [this](HostToolkitItem handle, velmora::HostListView* list) {
                                  const DialogItem& item = ItemOf(handle);
                                  if (item.kind != "list") return kRefused;
                                  *list = HandleOf<velmora::HostListView>(item);
                                  return 0;
                                });
  runtime.Bind<&T::GetPopupList>(Answers{kRefused},
                                 [this](HostToolkitItem handle, velmora::HostPopupList* popup) {
                                   const DialogItem& item = ItemOf(handle);
                                   if (item.kind != "popup") return kRefused;
                                   *popup = HandleOf<velmora::HostPopupList>(item);
                                   return 0;
                                 });
  runtime.Bind<&T::GetTextEditPopup>(
      Answers{kRefused}, [this](HostToolkitItem handle, velmora::HostTextEditPopup* popup) {
        const DialogItem& item = ItemOf(handle);
        if (item.kind != "textpopup") return kRefused;
        *popup = HandleOf<velmora::HostTextEditPopup>(item);
        return 0;
      });
  runtime.Bind<&T::GetTextControl>(
      Answers{kRefused}, [this](HostToolkitItem handle, velmora::HostTextControl* control) {
        const DialogItem& item = ItemOf(handle);
        if (item.kind != "edit") return kRefused;
        *control = HandleOf<velmora::HostTextControl>(item);
        return 0;
      });
  runtime.Bind<&T::SetItemVisible>(Raises{}, [this](HostToolkitItem handle, Bool16 visible) {
    ItemOf(handle).visible = visible != 0;
    for (const auto& dialog : stack_) dialog->UpdateShown();
  });
  runtime.Bind<&T::AddItemEventHandler>(
      Answers{kRefused}, [this](HostToolkitItem handle, std::int32_t kind,
                                velmora::ItemEventProc procedure, void* data, void*) {
        if (!procedure) return kRefused;
        ItemOf(handle).handlers.push_back({kind, procedure, data});
        return 0;
      });
  runtime.Bind<&T::GetEventUserData>(Answers{kRefused}, [](velmora::HostEvent event, void** data) {
    if (!event || !data) return kRefused;
    *data = reinterpret_cast<DialogEvent*>(event)->user_data;
    return 0;
  });

  runtime.Bind<&T::InitVisualPropertyKey>(
      Answers{kRefused}, [](std::uintptr_t* key, std::int32_t group, std::int32_t property) {
        if (!key || group != 1 || property != 8) return kRefused;
        *key = kTextPropertyKey;
        return 0;
      });
  const auto text_item = [this](velmora::HostVisual visual, std::uintptr_t key) -> DialogItem& {
    if (key != kTextPropertyKey) {
      runtime_.misuses.push_back("a visual text was used with no key");
      throw HostError{velmora::kErrorBadArgument};
    }
    return ItemOf(visual);
  };
  runtime.Bind<&T::SetVisualText>(
      Answers{kRefused},
      [text_item](velmora::HostVisual visual, std::uintptr_t key, const char16_t* text) {
        SetText(text_item(visual, key), Read(text));
        return 0;
      });
  runtime.Bind<&T::GetVisualTextLength>(
      Answers{kRefused},
      [text_item](velmora::HostVisual visual, std::uintptr_t key, std::int32_t* length) {
        *length = LengthOf(text_item(visual, key).text);
        return 0;
      });
  runtime.Bind<&T::GetVisualText>(Answers{kRefused},
                                  [text_item](velmora::HostVisual visual, std::uintptr_t key,
                                              std::int32_t length, char16_t* buffer) {
                                    CopyOut(text_item(visual, key).text, buffer, length);
                                    return 0;
                                  });
}

void Dialogs::BindLists(Runtime& runtime) {
  using T = velmora::UITCORETable;
  using velmora::HostListView;
  const auto row_of = [](DialogItem& list, std::uint32_t id) -> ListRow& {
    for (ListRow& row : list.rows) {
      if (row.id == id) return row;
    }
    throw HostError{velmora::kErrorBadArgument};
  };
  const auto has_column = [](const DialogItem& list, std::uint32_t id) {
    return std::ranges::any_of(list.columns, [id](const ListColumn& c) { return c.id == id; });
  };

  runtime.Bind<&T::ListInsertColumn>(
      Answers{kRefused},
      [this](HostListView handle, std::int32_t index, const char16_t* title, std::int32_t,
             std::int32_t width, std::int32_t, std::int32_t, std::int32_t, std::uint32_t* column) {
        DialogItem& list = ItemOf(handle, "list");
        if (!column || index < 0 || index > static_cast<std::int32_t>(list.columns.size())) {
          return kRefused;
        }
        const ListColumn added = {static_cast<std::uint32_t>(list.columns.size() + 1) * 0x10,
                                  Read(title), width};
        list.columns.insert(list.columns.begin() + index, added);
        *column = added.id;
        return 0;
      });
  runtime.Bind<&T::ListAppendRow>(Answers{kRefused},
                                  [this](HostListView handle, std::uint32_t* row) {
                                    if (!row) return kRefused;
                                    ItemOf(handle, "list").rows.push_back({.id = ++next_row_});
                                    *row = next_row_;
                                    return 0;
                                  });
  runtime.Bind<&T::ListSetCellText>(
      Answers{kRefused}, [this, row_of, has_column](HostListView handle, std::uint32_t column,
                                                    std::uint32_t row, const char16_t* text) {
        DialogItem& list = ItemOf(handle, "list");
        if (!has_column(list, column)) return kRefused;
        row_of(list, row).cells[column] = Read(text);
        return 0;
      });
  runtime.Bind<&T::ListGetCellTextLength>(
      Answers{kRefused}, [this, row_of](HostListView handle, std::uint32_t column,
                                        std::uint32_t row, std::int32_t* length) {
        *length = LengthOf(row_of(ItemOf(handle, "list"), row).cells[column]);
        return 0;
      });
  runtime.Bind<&T::ListGetCellText>(
      Answers{kRefused}, [this, row_of](HostListView handle, std::uint32_t column,
                                        std::uint32_t row, std::int32_t length, char16_t* buffer) {
        CopyOut(row_of(ItemOf(handle, "list"), row).cells[column], buffer, length);
        return 0;
      });
  runtime.Bind<&T::ListGetRowCount>(
      Answers{kRefused}, [this](HostListView handle, std::int32_t* count) {
        *count = static_cast<std::int32_t>(ItemOf(handle, "list").rows.size());
        return 0;
      });
  runtime.Bind<&T::ListGetSelectedRow>(Answers{kRefused},
                                       [this](HostListView handle, std::uint32_t* row) {
                                         *row = ItemOf(handle, "list").selected_row;
                                         return 0;
                                       });
  runtime.Bind<&T::ListEnableCheckBoxes>(Answers{kRefused},
                                         [this](HostListView handle, Bool16 enable) {
                                           ItemOf(handle, "list").check_boxes = enable != 0;
                                           return 0;
                                         });
  runtime.Bind<&T::ListSetRowCheckState>(
      Answers{kRefused},
      [this, row_of](HostListView handle, std::uint32_t row, std::int32_t state) {
        row_of(ItemOf(handle, "list"), row).check_state = state;
        return 0;
      });
  runtime.Bind<&T::ListGetRowCheckState>(
      Answers{kRefused},
      [this, row_of](HostListView handle, std::uint32_t row, std::int32_t* state) {
        *state = row_of(ItemOf(handle, "list"), row).check_state;
        return 0;
      });

  runtime.Bind<&T::PopupInsertItem>(
      Answers{kRefused}, [this](velmora::HostPopupList handle, std::int32_t, const char16_t* text,
                                std::int32_t index) {
        DialogItem& popup = ItemOf(handle, "popup");
        const auto at = index < 0 || index > static_cast<std::int32_t>(popup.entries.size())
                            ? popup.entries.end()
                            : popup.entries.begin() + index;
        popup.entries.insert(at, Read(text));
        if (popup.text.empty()) popup.text = popup.entries.front();
        return 0;
      });
  runtime.Bind<&T::TextEditPopupAddItem>(
      Answers{kRefused}, [this](velmora::HostTextEditPopup handle, const char16_t* text,
                                std::int32_t, std::int32_t, std::int32_t) {
        ItemOf(handle, "textpopup").entries.push_back(Read(text));
        return 0;
      });
}

void Dialogs::BindWindows(Runtime& runtime) {
  using T = velmora::VelmViewUserInterfaceTable;
  runtime.Bind<&T::IsDialogContextReady>(Answers{Bool16{0}},
                                         [this] { return Bool16{context_ready}; });
  runtime.Bind<&T::GetDialogContext>(NeverFails{}, [] {});
  runtime.Bind<&T::InitDialogContext>(NeverFails{}, [this] {
    context_ready = true;
    ++context_preparations;
  });
  runtime.Bind<&T::IsSandboxed>(Answers{Bool16{0}}, [this] { return Bool16{sandboxed}; });
  runtime.Bind<&T::IsSandboxModalReparenting>(Answers{Bool16{0}},
                                              [this] { return Bool16{sandboxed}; });
  runtime.Bind<&T::ConfigureDialogWindow>(NeverFails{}, [](velmora::HostWindow, std::int32_t) {});
  runtime.Bind<&T::AttachModalWindow>(Raises{},
                                      [this](velmora::HostWindow window, velmora::ParentHandle) {
                                        if (!window) throw HostError{velmora::kErrorBadArgument};
                                        ++attached_;
                                      });
  runtime.Bind<&T::DetachModalWindow>(NeverFails{}, [this](velmora::ParentHandle) {
    if (attached_ == 0) {
      runtime_.misuses.push_back("a modal window was detached that was not attached");
      return;
    }
    --attached_;
  });
  runtime.Bind<&velmora::VelmViewTable::CreateDialogWindow>(
      Answers{velmora::HostWindow{nullptr}},
      [this](std::int32_t, std::uint32_t, std::int32_t, velmora::ExtensionId, void*) {
        ++windows_;
        ++windows_made;
        return NewHandle<velmora::HostWindow>();
      });
  runtime.Bind<&velmora::VelmViewTable::DestroyWindow>(
      NeverFails{}, [this](velmora::HostWindow window) {
        if (!window || windows_ == 0) {
          runtime_.misuses.push_back("a window was destroyed twice");
          return;
        }
        --windows_;
      });
}

void Dialogs::WindowCall(velmora::HostWindow window, const char* call) {
  if (!window || windows_ == 0) {
    runtime_.misuses.push_back(std::string(call) + " was given no window of the host's");
    throw HostError{velmora::kErrorBadArgument};
  }
  window_calls.emplace_back(call);
}

// The host's own windows, and what it lends to a module's dialogs.
void Dialogs::BindHostWindows(Runtime& runtime) {
  using View = velmora::VelmViewTable;
  using velmora::HostWindow;
  using velmora::ParentHandle;
  runtime.Bind<&View::GetModalParentHandle>(Answers{ParentHandle{nullptr}},
                                            [this] { return app_parent_; });
  runtime.Bind<&View::CheckDocWindow>(Answers{Bool16{0}}, [this](ParentHandle handle) {
    return Bool16{handle && handle == document_parent_};
  });
  runtime.Bind<&View::GetDocWindow>(
      Answers{velmora::HostDocWindow{nullptr}}, [this](ParentHandle handle) {
        return handle && handle == document_parent_ ? document_host_window_ : nullptr;
      });
  runtime.Bind<&View::GetNativeWindow>(Answers{nullptr}, [this](velmora::HostDocWindow window) {
    return window && window == document_host_window_ ? document_window_ : nullptr;
  });
  runtime.Bind<&velmora::WinTable::GetNativeWindow>(Answers{nullptr}, [this](ParentHandle handle) {
    if (handle && handle == app_parent_) return app_window_;
    return handle && handle == document_parent_ ? document_window_ : nullptr;
  });
  runtime.Bind<&velmora::WinTable::GetAppNativeWindow>(Answers{nullptr},
                                                       [this] { return app_window_; });

  runtime.Bind<&View::PrepareWindowPlacement>(
      Raises{}, [this](HostWindow window) { WindowCall(window, "PrepareWindowPlacement"); });
  runtime.Bind<&View::SetWindowFrame>(
      Raises{}, [this](HostWindow window) { WindowCall(window, "SetWindowFrame"); });
  runtime.Bind<&View::ActivateWindow>(
      Raises{}, [this](HostWindow window) { WindowCall(window, "ActivateWindow"); });
  runtime.Bind<&View::DeactivateWindow>(
      Raises{}, [this](HostWindow window) { WindowCall(window, "DeactivateWindow"); });

  runtime.Bind<&View::ShowHelp>(Raises{}, [this](std::int32_t, const char* text) {
    // Without a text the host shows its general help.
    if (!text) text = "";
    const bool wide = text[0] == '\xFE' && text[1] == '\xFF';
    help_shown.push_back(wide ? Decode(text + 2, velmora::TextEncoding::kUtf16BigEndian) : text);
  });
  runtime.Bind<&View::QueryTimerProc>(
      Raises{}, [this](velmora::HostTimerProc* procedure, std::uintptr_t* word) {
        if (!procedure || !word) throw HostError{velmora::kErrorBadArgument};
        *procedure = [](std::uintptr_t manager) {
          return Bool16{reinterpret_cast<const Dialogs*>(manager)->timer_running};
        };
        *word = reinterpret_cast<std::uintptr_t>(this);
      });

  using UserInterface = velmora::VelmViewUserInterfaceTable;
  runtime.Bind<&UserInterface::SwapDialogCallback>(
      Answers{velmora::DialogIconProc{nullptr}}, [this](velmora::DialogIconProc procedure) {
        return std::exchange(icon_procedure, procedure);
      });
  static constexpr velmora::HostSandboxBroker::Operations kBroker = {
      .EnableWindow =
          [](velmora::HostSandboxBroker* broker, velmora::NativeWindow window, Bool16 enable) {
            static_cast<Broker*>(broker)->manager->sandbox_enables.emplace_back(window,
                                                                                enable != 0);
          },
  };
  broker_.operations = &kBroker;
  broker_.manager = this;
  runtime.Bind<&UserInterface::GetSandboxParentWindow>(
      Answers{static_cast<velmora::HostSandboxBroker*>(nullptr)},
      [this]() -> velmora::HostSandboxBroker* { return sandboxed ? &broker_ : nullptr; });
}

}  // namespace standin
