// Typed views of one dialog item's toolkit objects, made on the stack around a statement or a
// handler. They borrow the manager's handles, and create and destroy nothing.
//
//   CUITItem(item).SetText(TextPropertyKey(), record.displayName);

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "velmora/dialogs.h"

namespace cirrolink {

// The manager's key of the text property of visual objects, asked for by the first wrapper of the
// process and then kept.
std::uintptr_t TextPropertyKey();

// Each operation answers the toolkit's result unchanged: 0 is success.
class CUITVisualObject {
 public:
  explicit CUITVisualObject(velmora::HostVisual visual) : visual_(visual) {}
  virtual ~CUITVisualObject() = default;

  std::int32_t SetText(std::uintptr_t key, std::string_view text) const;
  std::int32_t GetText(std::uintptr_t key, std::string& text) const;

 private:
  velmora::HostVisual visual_;
};

class CUITItem : public CUITVisualObject {
 public:
  explicit CUITItem(velmora::HostDialogItem item);
  explicit CUITItem(velmora::HostToolkitItem item);

  velmora::HostToolkitItem toolkit_item() const { return item_; }
  void SetVisible(bool visible) const;
  // `procedure` gets the item's events of `kind` with `user_data`.
  std::int32_t AddEventHandler(std::int32_t kind, velmora::ItemEventProc procedure,
                               void* user_data) const;

 private:
  velmora::HostToolkitItem item_;
};

class CUITMultiColumnListView : public CUITItem {
 public:
  explicit CUITMultiColumnListView(velmora::HostDialogItem item);

  // The widths are scaled by the interface's scale factor; the others pass as they are.
  std::int32_t AddColumn(std::int32_t index, std::string_view title, std::int32_t lead,
                         std::int32_t width, std::int32_t min_width, std::int32_t max_width,
                         std::int32_t trail, std::uint32_t& column) const;
  std::int32_t AppendRow(std::uint32_t& row) const;
  std::int32_t SetCellText(std::uint32_t column, std::uint32_t row, std::string_view text) const;
  std::int32_t GetCellText(std::uint32_t column, std::uint32_t row, std::string& text) const;

  velmora::HostListView list() const { return list_; }

 private:
  velmora::HostListView list_ = nullptr;
};

class CUITPopupList : public CUITItem {
 public:
  explicit CUITPopupList(velmora::HostDialogItem item);

  // Appends an entry.
  std::int32_t AddItem(std::string_view text) const;

 private:
  velmora::HostPopupList popup_ = nullptr;
};

class CUITTextEditPopup : public CUITItem {
 public:
  explicit CUITTextEditPopup(velmora::HostDialogItem item);

  std::int32_t AddItem(std::string_view text, std::int32_t a, std::int32_t b, std::int32_t c) const;

 private:
  velmora::HostTextEditPopup popup_ = nullptr;
};

class CUITTextControl : public CUITItem {
 public:
  explicit CUITTextControl(velmora::HostDialogItem item);

 private:
  velmora::HostTextControl control_ = nullptr;
};

// The event that the manager hands to an event procedure, while that procedure runs.
class CUITEventInfo {
 public:
  explicit CUITEventInfo(velmora::HostEvent event) : event_(event) {}
  virtual ~CUITEventInfo() = default;

  // What the procedure was registered with, or null.
  void* user_data() const;

 private:
  velmora::HostEvent event_;
};

}  // namespace cirrolink
