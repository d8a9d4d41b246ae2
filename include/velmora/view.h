// The table "VelmView": language, preferences, alerts, progress, cursors and icons.

#pragma once

#include "velmora/documents.h"
#include "velmora/types.h"

namespace velmora {

using HostCursor = struct OpaqueCursor*;
using HostIcon = struct OpaqueIcon*;

// Answers whether the host's timer is running.
using HostTimerProc = Bool16 (*)(std::uintptr_t word);

inline constexpr std::int32_t kCursorArrow = 0;
inline constexpr std::int32_t kCursorBusy = 1112;

inline constexpr std::int32_t kFolderUserData = 18;

inline constexpr std::size_t kAppLanguageSize = 16;

enum class LocaleFormat : std::uint16_t {
  kTag = 0,           // "en-US"
  kThreeLetters = 1,  // "ENU"
};

struct HostLocaleRecord {
  std::uint64_t size = sizeof(HostLocaleRecord);
  LocaleFormat format = LocaleFormat::kTag;
  char text[28] = {};  // Written by the host.
  std::uint16_t terminator = 0;
  std::uint8_t reserved[8] = {};
};
static_assert(sizeof(HostLocaleRecord) == 48);
static_assert(offsetof(HostLocaleRecord, format) == 8);
static_assert(offsetof(HostLocaleRecord, text) == 10);
static_assert(offsetof(HostLocaleRecord, terminator) == 38);

enum class AlertIcon : std::uint32_t {
  kNone = 0,
  kStop = 1,
  kCaution = 2,
  kNote = 3,
  kQuestion = 4
};

enum class AlertButtons : std::uint16_t {
  kCustom = 0,  // Just the buttons whose texts are given.
  kOk = 1,
  kOkCancel = 2,
  kYesNo = 3,
  kYesNoCancel = 4,
};

struct HostAlertButton {
  std::uint16_t attribute = 0;
  HostText text = nullptr;  // Null keeps the button set's own text.
};

struct HostAlertRecord {
  std::uint64_t size = sizeof(HostAlertRecord);
  std::uint64_t owner = 0;
  std::uint64_t reserved_16 = 0;
  AlertIcon icon = AlertIcon::kNone;
  HostText message = nullptr;
  std::uint16_t flag = 0;
  HostAlertButton buttons[3] = {};
  std::uint8_t reserved_96[24] = {};
  AlertButtons button_set = AlertButtons::kCustom;
  std::uint8_t reserved_122[14] = {};
};
static_assert(sizeof(HostAlertRecord) == 136);
static_assert(offsetof(HostAlertRecord, owner) == 8);
static_assert(offsetof(HostAlertRecord, icon) == 24);
static_assert(offsetof(HostAlertRecord, message) == 32);
static_assert(offsetof(HostAlertRecord, flag) == 40);
static_assert(offsetof(HostAlertRecord, buttons[0].attribute) == 48);
static_assert(offsetof(HostAlertRecord, buttons[0].text) == 56);
static_assert(offsetof(HostAlertRecord, buttons[1].text) == 72);
static_assert(offsetof(HostAlertRecord, buttons[2].text) == 88);
static_assert(offsetof(HostAlertRecord, button_set) == 120);

// Any operation may be null. Each takes the client data that came with the monitor.
struct HostProgressMonitor {
  std::uint64_t size;
  void (*Begin)(void* data);
  void (*End)(void* data);
  void (*SetDuration)(std::int32_t duration, void* data);
  void (*SetCurrentValue)(std::int32_t value, void* data);
  void* reserved[2];
  void (*SetText)(HostText text, void* data);  // The caller keeps the text.
};

struct HostIconBundleEntry {
  HostStream image = nullptr;
  std::uint16_t state = 0;
};
static_assert(sizeof(HostIconBundleEntry) == 16);
static_assert(offsetof(HostIconBundleEntry, state) == 8);

struct VelmViewTable {
  // Writes the three-letter code of the interface language into kAppLanguageSize bytes.
  void (*GetAppLanguage)(char* language);
  void (*GetUILocale)(HostLocaleRecord* locale);

  Bool16 (*ReadBoolPreference)(const char* section, const char* key, Bool16 fallback);
  std::int32_t (*ReadIntPreference)(const char* section, const char* key, std::int32_t fallback);
  // A UTF-8 copy in host memory, or null when the preference is not set.
  char* (*ReadPreferenceValue)(const char* section, const char* key);
  // The keys of one part of a section as a new cabinet, or null when there is no such part.
  HostCabinet (*OpenPreferenceCabinet)(const char* section, const char* part);

  // A new path, and the file system that it belongs to; null when there is no such folder.
  HostPath (*GetSpecialFolderPath)(std::int32_t category, std::int32_t kind, Bool16 create,
                                   HostFileSystem* file_system);

  // The number of the button pressed, from 1, or 0 when the alert was dismissed.
  std::uint32_t (*ShowAlert)(const HostAlertRecord* alert);
  // Null when no progress can be shown.
  const HostProgressMonitor* (*GetDocProgressMonitor)(void** data);

  HostCursor (*GetCursor)();
  HostCursor (*LoadCursor)(std::int32_t id);
  void (*SetCursor)(HostCursor cursor);

  // Takes the entries' streams, not the array.
  HostIcon (*CreateIconBundle)(Bool16 is_bundle, const HostIconBundleEntry* entries,
                               std::uint32_t count);
  void (*DestroyIcon)(HostIcon icon);

  // Menus. What is found or gotten must be released.
  HostMenu (*GetMenubar)();
  HostMenu (*GetMenuByIndex)(HostMenu menubar, std::int32_t index);  // Null when out of range.
  HostMenu (*FindMenuByName)(HostMenu menubar, const char* name);    // Null when none.
  HostMenu (*GetSubmenu)(HostMenuItem item);                         // Null when none.
  void (*SetMenuItemEnableProc)(HostMenuItem item, MenuEnableProc procedure, void* data);
  void (*SetMenuItemExecuteProc)(HostMenuItem item, MenuExecuteProc procedure, void* data);
  void (*ReleaseMenuItem)(HostMenuItem item);
  void (*ReleaseMenu)(HostMenu menu);

  // `callback` comes from Core.MakeCallback. Unregistering what is not registered does nothing.
  void (*RegisterNotification)(std::int32_t notification, ExtensionId owner, Routine callback,
                               void* data);
  void (*UnregisterNotification)(std::int32_t notification, ExtensionId owner, Routine callback,
                                 void* data);

  // Documents.
  ModelDocument (*GetModelDoc)(ViewDocument view);
  // Saves it as the user's "Save" would. Raises when the save fails.
  void (*SaveViewDocument)(ViewDocument view);
  void (*SetViewDocFlag)(ViewDocument view, std::int32_t flag);
  // Closes the document at `path` and opens it again from there.
  void (*RevertDocument)(HostPath path, HostFileSystem file_system, std::int32_t reserved);

  // The host's window around a dialog's own window; null when it cannot be made.
  HostWindow (*CreateDialogWindow)(std::int32_t style_class, std::uint32_t window_style,
                                   std::int32_t reserved, ExtensionId owner, void* dialog_window);
  void (*DestroyWindow)(HostWindow window);

  // The window that a module's modal dialogs belong to now.
  ParentHandle (*GetModalParentHandle)();
  // Whether the handle stands for a document's window, and that window (null when it is none).
  Bool16 (*CheckDocWindow)(ParentHandle handle);
  HostDocWindow (*GetDocWindow)(ParentHandle handle);
  NativeWindow (*GetNativeWindow)(HostDocWindow window);
  // The host's share in placing, framing and activating its window around a dialog.
  void (*PrepareWindowPlacement)(HostWindow window);
  void (*SetWindowFrame)(HostWindow window);
  void (*ActivateWindow)(HostWindow window);
  void (*DeactivateWindow)(HostWindow window);

  // `text` is 8-bit, or UTF-16 after the two bytes FE FF.
  void (*ShowHelp)(std::int32_t reserved, const char* text);
  // The host's own timer: a procedure that is called with the word that comes with it.
  void (*QueryTimerProc)(HostTimerProc* procedure, std::uintptr_t* word);
};

}  // namespace velmora
