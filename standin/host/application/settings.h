#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "standin/host/runtime/runtime.h"
#include "standin/host/values/cabinets.h"

namespace standin {

// What the application says about itself. Any of it can be changed at any time.
//
// The preferences that the module writes are kept in the profile, and are preferences again from
// the next start on.
class Settings {
 public:
  Settings(Runtime& runtime, Memory& memory, Texts& texts, Cabinets& cabinets,
           const std::filesystem::path& profile);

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
  // Both follow "KXGeneral/UseOneDriveV2Endpoint" as the profile keeps it, and are on without it:
  // a host that signs business accounts in with v2 takes the token that Graph gives for all, which
  // it holds only while it checks resources.
  bool v2_for_onedrive_business = true;
  bool resource_check_for_onedrive_business = true;

 private:
  void BindPreferences(Runtime& runtime, Memory& memory, Cabinets& cabinets);
  void RestoreWritten();
  void KeepWritten(const std::string& name, bool value);
  const Value* Preference(const std::string& section, const std::string& key) const;
  // Booleans and integers stand for one another.
  std::int32_t NumberPreference(const char* section, const char* key, std::int32_t fallback) const;
  Cabinet PreferencesUnder(const std::string& prefix) const;

  // A line "section/key=value" for each preference that the module wrote.
  std::filesystem::path written_file_;
  Cabinet written_;
};

}  // namespace standin
