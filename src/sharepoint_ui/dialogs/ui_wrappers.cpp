#include "sharepoint_ui/dialogs/ui_wrappers.h"

#include <vector>

#include "host/tables.h"
#include "sharepoint_ui/dialogs/zol_dialog.h"

namespace cirrolink {
namespace {

std::uintptr_t text_property_key = 0;

velmora::HostVisual VisualOf(velmora::HostToolkitItem item) {
  velmora::HostVisual visual = nullptr;
  DialogManager().GetItemVisualObject(item, &visual);
  return visual;
}

// Reads a text of `length` 16-bit units with `read`, sized for its terminator.
template <class Read>
std::int32_t ReadText(std::int32_t length, std::string& text, Read read) {
  std::vector<char16_t> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
  const std::int32_t result = read(static_cast<std::int32_t>(buffer.size()), buffer.data());
  text = FromDialogText(buffer.data());
  return result;
}

}  // namespace

std::uintptr_t TextPropertyKey() { return text_property_key; }

std::int32_t CUITVisualObject::SetText(std::uintptr_t key, std::string_view text) const {
  return DialogManager().SetVisualText(visual_, key, ToDialogText(text).c_str());
}

std::int32_t CUITVisualObject::GetText(std::uintptr_t key, std::string& text) const {
  std::int32_t length = 0;
  DialogManager().GetVisualTextLength(visual_, key, &length);
  return ReadText(length, text, [&](std::int32_t size, char16_t* buffer) {
    return DialogManager().GetVisualText(visual_, key, size, buffer);
  });
}

CUITItem::CUITItem(velmora::HostDialogItem item)
    : CUITItem(DialogManager().GetItemUIObject(item)) {}

CUITItem::CUITItem(velmora::HostToolkitItem item) : CUITVisualObject(VisualOf(item)), item_(item) {
  if (text_property_key == 0) DialogManager().InitVisualPropertyKey(&text_property_key, 1, 8);
}

void CUITItem::SetVisible(bool visible) const { DialogManager().SetItemVisible(item_, visible); }

std::int32_t CUITItem::AddEventHandler(std::int32_t kind, velmora::ItemEventProc procedure,
                                       void* user_data) const {
  return DialogManager().AddItemEventHandler(item_, kind, procedure, user_data, nullptr);
}

CUITMultiColumnListView::CUITMultiColumnListView(velmora::HostDialogItem item) : CUITItem(item) {
  DialogManager().GetListView(toolkit_item(), &list_);
}

std::int32_t CUITMultiColumnListView::AddColumn(std::int32_t index, std::string_view title,
                                                std::int32_t lead, std::int32_t width,
                                                std::int32_t min_width, std::int32_t max_width,
                                                std::int32_t trail, std::uint32_t& column) const {
  const double scale = host::VelmViewUserInterface().GetUIScale(0);
  const auto scaled = [scale](std::int32_t size) {
    return static_cast<std::int32_t>(static_cast<double>(size) * scale);
  };
  return DialogManager().ListInsertColumn(list_, index, ToDialogText(title).c_str(), lead,
                                          scaled(width), scaled(min_width), scaled(max_width),
                                          trail, &column);
}

std::int32_t CUITMultiColumnListView::AppendRow(std::uint32_t& row) const {
  return DialogManager().ListAppendRow(list_, &row);
}

std::int32_t CUITMultiColumnListView::SetCellText(std::uint32_t column, std::uint32_t row,
                                                  std::string_view text) const {
  return DialogManager().ListSetCellText(list_, column, row, ToDialogText(text).c_str());
}

std::int32_t CUITMultiColumnListView::GetCellText(std::uint32_t column, std::uint32_t row,
                                                  std::string& text) const {
  std::int32_t length = 0;
  DialogManager().ListGetCellTextLength(list_, column, row, &length);
  return ReadText(length, text, [&](std::int32_t size, char16_t* buffer) {
    return DialogManager().ListGetCellText(list_, column, row, size, buffer);
  });
}

CUITPopupList::CUITPopupList(velmora::HostDialogItem item) : CUITItem(item) {
  DialogManager().GetPopupList(toolkit_item(), &popup_);
}

std::int32_t CUITPopupList::AddItem(std::string_view text) const {
  return DialogManager().PopupInsertItem(popup_, 0, ToDialogText(text).c_str(), -1);
}

CUITTextEditPopup::CUITTextEditPopup(velmora::HostDialogItem item) : CUITItem(item) {
  DialogManager().GetTextEditPopup(toolkit_item(), &popup_);
}

std::int32_t CUITTextEditPopup::AddItem(std::string_view text, std::int32_t a, std::int32_t b,
                                        std::int32_t c) const {
  return DialogManager().TextEditPopupAddItem(popup_, ToDialogText(text).c_str(), a, b, c);
}

CUITTextControl::CUITTextControl(velmora::HostDialogItem item) : CUITItem(item) {
  DialogManager().GetTextControl(toolkit_item(), &control_);
}

void* CUITEventInfo::user_data() const {
  void* data = nullptr;
  DialogManager().GetEventUserData(event_, &data);
  return data;
}

}  // namespace cirrolink
