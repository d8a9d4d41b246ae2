// The documents that the host shows, its menus and its notifications, and the table "PDModel".

#pragma once

#include "velmora/types.h"

namespace velmora {

using ViewDocument = struct OpaqueViewDocument*;    // A document as a window shows it.
using ModelDocument = struct OpaqueModelDocument*;  // What a view document shows.
using HostMenu = struct OpaqueMenu*;
using HostMenuItem = struct OpaqueMenuItem*;
using HostWindow = struct OpaqueWindow*;        // A window of the host, around a dialog.
using HostDocWindow = struct OpaqueDocWindow*;  // The window of a document.
// What a module's modal dialog belongs to: the application's window, or a document's.
using ParentHandle = struct OpaqueParentHandle*;
using NativeWindow = void*;  // A window of the operating system.

// A menu item asks its enable procedure whether it may be picked, and runs its execute procedure
// when it is. Both get the data that came with them.
using MenuEnableProc = Bool16 (*)(void* data);
using MenuExecuteProc = void (*)(void* data);

// The procedure of a notification; made with Core.MakeCallback.
using DocumentNotificationProc = void (*)(ModelDocument document, void* data);

// Sent with the model document once the host has opened a document.
inline constexpr std::int32_t kNotificationDocumentOpened = 89;

// GetMenuLayoutKind: the File menu is the menubar's first menu, whatever its name.
inline constexpr std::int32_t kMenuLayoutFirstIsFile = 2;

// A document flag: the document is a local copy of one that someone else has checked out.
inline constexpr std::uint32_t kDocumentFlagLocalCopy = 0x100000;

// SetViewDocFlag: close the document without saving it.
inline constexpr std::int32_t kViewFlagDiscardChanges = 1;

struct PDModelTable {
  // Null when the document has no file.
  HostFile (*GetDocumentFile)(ModelDocument document);
  std::uint32_t (*GetDocumentFlags)(ModelDocument document);
};

}  // namespace velmora
