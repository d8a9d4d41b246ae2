// The layout resources of dialogs, in the stand-in's own small format:
//
//   # A comment.
//   dialog "$$$/Dialogs/SPVersioning"
//   panel   pnl1
//   static  verc  in=pnl1 font=bold "$$$/Dialogs/SPVersioning/VersionComments"
//   edit    edtc  in=pnl1 width=300 multiline
//   buttons       in=pnl1
//
// Each line is a kind, then (for kinds with one) a four-character item id, then attributes and at
// most one quoted text. A text that starts with "$$$" is a key of the module's string dictionary,
// without those three characters. "buttons" stands for OK (1) and Cancel (2).

#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/dialogs.h"

namespace standin {

struct LayoutItem {
  std::string kind;  // "static", "edit", "check", "popup", "textpopup", "list", "panel", "button"
  velmora::ItemId id = 0;
  std::string parent;                             // The id of the panel that holds it, or "".
  std::map<std::string, std::string> attributes;  // A bare flag maps to "".
  std::string text;

  bool Has(const std::string& attribute) const { return attributes.contains(attribute); }
};

struct Layout {
  std::string title;
  std::vector<LayoutItem> items;  // Separators, which have no id, are left out.
};

struct LayoutError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws LayoutError at the first line that it cannot read.
Layout ParseLayout(std::string_view text);

// "edtc" for MakeItemId("edtc"), "1" for 1.
std::string ItemIdText(velmora::ItemId id);
velmora::ItemId ParseItemId(std::string_view text);

}  // namespace standin
