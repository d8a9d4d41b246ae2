#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "standin/host/runtime/runtime.h"
#include "standin/host/values/cabinets.h"

namespace standin {

// What the application says about itself. Any of it can be changed at any time.
class Settings {
 public:
  Settings(Runtime& runtime, Memory& memory, Texts& texts, Cabinets& cabinets);

  // By "section/key", or "section/part/key":
  //   preferences.Put("KXGeneral/BoxConnectorEnabled", false);
  Cabinet preferences;
  std::map<std::string, bool> toggles;  // One that is not listed is on.

  std::string application_name = "Velmora";  // "Skimlo" is the free edition.
  std::string language = "ENU";
  std::string locale = "en-US";

  bool metadata_cache = false;
  std::uint16_t connector_api_version = 1;
  bool graph_for_onedrive = true;
  bool v2_for_onedrive_business = true;
  bool resource_check_for_onedrive_business = false;

 private:
  void BindPreferences(Runtime& runtime, Memory& memory, Cabinets& cabinets);
  const Value* Preference(const std::string& section, const std::string& key) const;
  // Booleans and integers stand for one another.
  std::int32_t NumberPreference(const char* section, const char* key, std::int32_t fallback) const;
  Cabinet PreferencesUnder(const std::string& prefix) const;
};

}  // namespace standin
