// What a module's resources are called, and the table "WinPrivate", which finds their translations.
//
// On Windows they are ordinary resources of the DLL. An ELF module carries each as a note whose
// owner is kResourceNoteOwner and whose content is: type, zero byte, name, zero byte, data.

#pragma once

#include "velmora/types.h"

namespace velmora {

inline constexpr char kResourceNoteOwner[] = "Velmora";

// Types and names are spelled as Windows spells them: "#10" is the number 10.
inline constexpr char kResourceTypeRawData[] = "#10";
inline constexpr char kResourceTypeImage[] = "PNGI";
inline constexpr char kResourceTypeLayout[] = "LAYOUT";

// A string dictionary is UTF-8, one `key = "text"` to a line. A text may hold \r, \n, \" and \\.
// Blank lines and lines that start with # say nothing.
inline constexpr char kResourceTypeDictionary[] = "STRINGS";
inline constexpr char kDictionaryResourceName[] = "#10001";

struct WinPrivateTable {
  // The module that holds `module`'s resources in the interface language, or null.
  ModuleHandle (*LoadLocalizedModule)(ModuleHandle module, std::int32_t, std::int32_t,
                                      std::int32_t);
};

}  // namespace velmora
