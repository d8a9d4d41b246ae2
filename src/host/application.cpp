#include "host/application.h"

#include <string_view>

#include "host/memory.h"
#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink::host {

bool IsFreeEdition() {
  const char* name = VelmViewUserInterface().GetApplicationName();
  return name && std::string_view(name) == "Skimlo";
}

bool IsAutomationModeOn() {
  return VelmSupport().IsTableValid(FeatHFT()) && FeatHFT()->IsAutomationModeOn();
}

bool IsMetadataCacheEnabled() { return VelmViewUserInterface().IsMetadataCacheEnabled(); }

bool ReadBoolPreference(const char* section, const char* key, bool fallback) {
  return VelmView().ReadBoolPreference(section, key, fallback);
}

std::optional<std::string> ReadPreferenceValue(const char* section, const char* key) {
  return TakeString(VelmView().ReadPreferenceValue(section, key));
}

Cabinet OpenPreferenceCabinet(const char* section, const char* part) {
  return Cabinet(VelmView().OpenPreferenceCabinet(section, part));
}

BusyCursor::BusyCursor() : previous_(VelmView().GetCursor()) {
  VelmView().SetCursor(VelmView().LoadCursor(velmora::kCursorBusy));
}

BusyCursor::~BusyCursor() {
  Attempt([&] { VelmView().SetCursor(previous_); });
}

}  // namespace cirrolink::host
