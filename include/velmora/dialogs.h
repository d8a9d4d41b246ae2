// The table "UITCORE": the host's dialog manager.
//
// A dialog is built from a layout resource of a module (type kResourceTypeLayout, name "#" and the
// resource id). Its items are addressed by four-character ids. Each item has three faces, which the
// manager hands out as separate handles: the dialog item, its toolkit item, and that toolkit item's
// visual object; a toolkit item of the right kind also has a list, popup, editable popup or text
// control face. None of these handles belongs to the module: they live as long as the dialog.

#pragma once

#include "velmora/documents.h"
#include "velmora/types.h"

namespace velmora {

using HostDialog = struct OpaqueDialog*;
using HostDialogItem = struct OpaqueDialogItem*;
using HostToolkitItem = struct OpaqueToolkitItem*;
using HostVisual = struct OpaqueVisual*;
using HostListView = struct OpaqueListView*;
using HostPopupList = struct OpaquePopupList*;
using HostTextEditPopup = struct OpaqueTextEditPopup*;
using HostTextControl = struct OpaqueTextControl*;
using HostNotifier = struct OpaqueNotifier*;  // What happened to a dialog or an item.
using HostEvent = struct OpaqueEvent*;
using HostLayout = struct OpaqueLayout*;

// Four characters, the first in the highest byte: MakeItemId("edtc").
using ItemId = std::uint32_t;
constexpr ItemId MakeItemId(const char (&id)[5]) {
  return ItemId(std::uint8_t(id[0])) << 24 | ItemId(std::uint8_t(id[1])) << 16 |
         ItemId(std::uint8_t(id[2])) << 8 | ItemId(std::uint8_t(id[3]));
}
inline constexpr ItemId kItemOk = 1;
inline constexpr ItemId kItemCancel = 2;
inline constexpr ItemId kItemHelp = 4;

// What RunModalDialogFromResource answers when the dialog could not be made.
inline constexpr ItemId kNoDialog = 0;

// The kinds of notifier, for IsNotifierType.
inline constexpr char kNotifierUserChanged[] = "ZOL User Changed Notifier";
inline constexpr char kNotifierMovedByDrag[] = "ZOL Window Moved By Drag";
inline constexpr char kNotifierBoundsChanged[] = "ZOL Bounds Changed Notifier";

// The kinds of item event, for AddItemEventHandler.
inline constexpr std::int32_t kEventValueChanged = 5;
inline constexpr std::int32_t kEventDoubleClick = 22;

// A list row's check state.
inline constexpr std::int32_t kRowUnchecked = 0;
inline constexpr std::int32_t kRowChecked = 2;

// No row, for ListGetSelectedRow.
inline constexpr std::uint32_t kNoRow = 0;

// What a module answers from its init procedure when it cannot find its object: 'PARM'.
inline constexpr ErrorCode kErrorDialogParameter = 0x5041524D;

struct DialogRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const DialogRect&) const = default;
};
static_assert(sizeof(DialogRect) == 16);

using DialogInitProc = ErrorCode (*)(HostDialog dialog);
using DialogNotifyProc = void (*)(HostDialog dialog, HostNotifier notifier);
using DialogDestroyProc = void (*)(HostDialog dialog);
using DialogAnalyticsProc = void (*)(const char* a, const char* b, const char* c);
using ItemNotifyProc = void (*)(HostDialogItem item, HostNotifier notifier);
using ItemDestroyProc = void (*)(HostDialogItem item);
using ItemInitProc = ErrorCode (*)(HostDialogItem item);

// An item that a module adds to a dialog while it runs.
struct HostItemDescription {
  ItemId id = 0;
  const char* kind = nullptr;  // "static", "edit", "check", "button", as in a layout.
  const char16_t* text = nullptr;
};
using ItemEventProc = void (*)(HostEvent event);

// Texts cross as zero-terminated UTF-16. A length counts 16-bit units without the terminator; a
// buffer of `length` units receives at most length - 1 of them and a terminator.
struct UITCORETable {
  // The module whose resources the manager looks in.
  ModuleHandle (*GetResourceContext)();
  void (*SetResourceContext)(ModuleHandle module);

  // Dialogs

  // Builds the dialog, calls `init` with it (user data `user_data`), lets the user work in it, and
  // answers the id of the item that closed it: kItemOk, kItemCancel, or kNoDialog.
  ItemId (*RunModalDialogFromResource)(ModuleHandle context, const char* name,
                                       std::int32_t resource_id, std::int32_t options,
                                       DialogInitProc init, void* user_data, std::int32_t style,
                                       NativeWindow parent, void* reserved);
  // The same in three steps, for a host that runs in a sandbox: the dialog is made and given to
  // `init` (null when it cannot be made), runs until an item closes it, and is destroyed.
  HostDialog (*CreateDialogFromResource)(ModuleHandle context, const char* name,
                                         std::int32_t resource_id, std::int32_t options,
                                         DialogInitProc init, void* user_data, std::int32_t style,
                                         NativeWindow parent);
  ItemId (*RunDialogLoop)(HostDialog dialog);
  void (*DestroyDialog)(HostDialog dialog);
  void* (*GetDialogUserData)(HostDialog dialog);
  void (*SetDialogUserData)(HostDialog dialog, void* user_data);
  // Null procedures remove them. The destroy procedure runs once the dialog has closed.
  void (*SetDialogNotifyProc)(HostDialog dialog, DialogNotifyProc notify);
  void (*SetDialogDestroyProc)(HostDialog dialog, DialogDestroyProc destroy);
  void (*SetDialogAnalyticsProc)(HostDialog dialog, DialogAnalyticsProc analytics);
  // The manager's own handling of a notifier.
  void (*DefaultDialogNotify)(HostDialog dialog, HostNotifier notifier);
  // The style that the dialog was run with: 0 to 18.
  std::int32_t (*GetDialogStyle)(HostDialog dialog);
  NativeWindow (*GetDialogWindow)(HostDialog dialog);
  Bool16 (*IsDialogVisible)(HostDialog dialog);
  void (*ShowDialog)(HostDialog dialog, Bool16 show);
  void (*GetDialogBounds)(HostDialog dialog, DialogRect* bounds);
  void (*SetDialogBounds)(HostDialog dialog, const DialogRect* bounds);
  void (*CenterDialog)(HostDialog dialog);
  // Null when the dialog has no such item.
  HostDialogItem (*GetDialogItem)(HostDialog dialog, ItemId id);
  HostLayout (*GetDialogLayoutObject)(HostDialog dialog);
  void (*UpdateLayout)(HostLayout layout);

  // Dialog items

  void* (*GetItemUserData)(HostDialogItem item);
  void (*SetItemUserData)(HostDialogItem item, void* user_data);
  // A notify procedure takes over the item's notifiers; DefaultItemNotify then does what the
  // manager would have done (for OK and Cancel: close the dialog).
  void (*SetItemNotifyProc)(HostDialogItem item, ItemNotifyProc notify);
  void (*SetItemDestroyProc)(HostDialogItem item, ItemDestroyProc destroy);
  void (*DefaultItemNotify)(HostDialogItem item, HostNotifier notifier);
  // Adds the item at the end of the dialog and calls `init` with it (user data `user_data`); null
  // when the item cannot be made or `init` fails.
  HostDialogItem (*CreateItem)(HostDialog dialog, const HostItemDescription* description,
                               ItemInitProc init, void* user_data, std::int32_t reserved);
  // Takes the module's procedures off the item; the item stays, as part of the dialog.
  void (*DestroyItem)(HostDialogItem item);

  std::int32_t (*GetItemTextLength)(HostDialogItem item);
  void (*GetItemText)(HostDialogItem item, char16_t* buffer, std::int32_t length);
  // Of a popup: makes the entry of that text the current one, when there is one.
  void (*SetItemText)(HostDialogItem item, const char16_t* text);
  void (*SetItemMaxTextLength)(HostDialogItem item, std::int32_t length);
  Bool16 (*IsItemEnabled)(HostDialogItem item);
  Bool16 (*GetItemBooleanValue)(HostDialogItem item);
  void (*SetItemBooleanValue)(HostDialogItem item, Bool16 value);
  // Of a numeric item, which shows its value with its precision and keeps it within its limits.
  std::int32_t (*GetItemIntValue)(HostDialogItem item);
  void (*SetItemIntValue)(HostDialogItem item, std::int32_t value);
  void (*SetItemFloatValue)(HostDialogItem item, float value);
  void (*SetItemMinInt)(HostDialogItem item, std::int32_t limit);
  void (*SetItemMaxInt)(HostDialogItem item, std::int32_t limit);
  void (*SetItemMinFloat)(HostDialogItem item, float limit);
  void (*SetItemMaxFloat)(HostDialogItem item, float limit);
  void (*SetItemPrecision)(HostDialogItem item, std::int32_t places);

  // Toolkit items. The getters of typed faces answer nonzero when the item has no such face.

  HostToolkitItem (*GetItemUIObject)(HostDialogItem item);
  std::int32_t (*GetItemVisualObject)(HostToolkitItem item, HostVisual* visual);
  std::int32_t (*GetListView)(HostToolkitItem item, HostListView* list);
  std::int32_t (*GetPopupList)(HostToolkitItem item, HostPopupList* popup);
  std::int32_t (*GetTextEditPopup)(HostToolkitItem item, HostTextEditPopup* popup);
  std::int32_t (*GetTextControl)(HostToolkitItem item, HostTextControl* control);
  void (*SetItemVisible)(HostToolkitItem item, Bool16 visible);
  // `procedure` gets events of `kind` with `user_data` until the dialog closes.
  std::int32_t (*AddItemEventHandler)(HostToolkitItem item, std::int32_t kind,
                                      ItemEventProc procedure, void* user_data, void* reserved);
  std::int32_t (*GetEventUserData)(HostEvent event, void** user_data);

  // Visual properties. A key is written once, through `key`, and then names the property.
  std::int32_t (*InitVisualPropertyKey)(std::uintptr_t* key, std::int32_t group,
                                        std::int32_t property);
  std::int32_t (*SetVisualText)(HostVisual visual, std::uintptr_t key, const char16_t* text);
  std::int32_t (*GetVisualTextLength)(HostVisual visual, std::uintptr_t key, std::int32_t* length);
  std::int32_t (*GetVisualText)(HostVisual visual, std::uintptr_t key, std::int32_t length,
                                char16_t* buffer);

  // Lists. Widths are in pixels; `lead` and `trail` are the toolkit's own.
  std::int32_t (*ListInsertColumn)(HostListView list, std::int32_t index, const char16_t* title,
                                   std::int32_t lead, std::int32_t width, std::int32_t min_width,
                                   std::int32_t max_width, std::int32_t trail,
                                   std::uint32_t* column);
  std::int32_t (*ListAppendRow)(HostListView list, std::uint32_t* row);
  std::int32_t (*ListSetCellText)(HostListView list, std::uint32_t column, std::uint32_t row,
                                  const char16_t* text);
  std::int32_t (*ListGetCellTextLength)(HostListView list, std::uint32_t column, std::uint32_t row,
                                        std::int32_t* length);
  std::int32_t (*ListGetCellText)(HostListView list, std::uint32_t column, std::uint32_t row,
                                  std::int32_t length, char16_t* buffer);
  std::int32_t (*ListGetRowCount)(HostListView list, std::int32_t* count);
  // kNoRow when none is selected.
  std::int32_t (*ListGetSelectedRow)(HostListView list, std::uint32_t* row);
  std::int32_t (*ListEnableCheckBoxes)(HostListView list, Bool16 enable);
  std::int32_t (*ListSetRowCheckState)(HostListView list, std::uint32_t row, std::int32_t state);
  std::int32_t (*ListGetRowCheckState)(HostListView list, std::uint32_t row, std::int32_t* state);

  // Popups: an entry goes in at `index`, -1 for the end.
  std::int32_t (*PopupInsertItem)(HostPopupList popup, std::int32_t reserved, const char16_t* text,
                                  std::int32_t index);
  std::int32_t (*TextEditPopupAddItem)(HostTextEditPopup popup, const char16_t* text,
                                       std::int32_t a, std::int32_t b, std::int32_t c);

  // Notifiers

  Bool16 (*IsNotifierType)(HostNotifier notifier, const char* type);
  void* (*GetNotifierTarget)(HostNotifier notifier);
  void (*ProcessNotifierTarget)(void* target);
};

}  // namespace velmora
