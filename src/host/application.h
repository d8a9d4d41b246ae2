// What the host application says about itself: edition, preferences and switches. Every answer is
// asked for afresh.

#pragma once

#include <optional>
#include <string>

#include "host/cabinet.h"
#include "velmora/view.h"

namespace cirrolink::host {

inline constexpr char kGeneralSection[] = "KXGeneral";
inline constexpr char kLockdownSection[] = "FeatureLockdown";

// Skimlo, the viewer, as against the full Velmora.
bool IsFreeEdition();

// Whether the host runs under its automation harness.
bool IsAutomationModeOn();

// Whether the host keeps folder listings itself, and so asks for them page by page.
bool IsMetadataCacheEnabled();

bool ReadBoolPreference(const char* section, const char* key, bool fallback);
std::optional<std::string> ReadPreferenceValue(const char* section, const char* key);
// Null when the section has no such part.
Cabinet OpenPreferenceCabinet(const char* section, const char* part);

// Shows the busy cursor while it lives, and then the cursor that was there before.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  velmora::HostCursor previous_;
};

}  // namespace cirrolink::host
