// The dialog layouts among the plug-in's resources, and the names that the dialogs run under.

#pragma once

#include <cstdint>

namespace cirrolink {

inline constexpr std::int32_t kCheckInLayout = 10000;       // "$$$/Dialogs/SPVersioning"
inline constexpr std::int32_t kPropertiesLayout = 10001;    // "$$$/Dialogs/DisplayMetaData"
inline constexpr std::int32_t kEditPropertyLayout = 10002;  // "$$$/Dialogs/EditMetaData"

}  // namespace cirrolink
