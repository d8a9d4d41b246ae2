#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "standin/host/runtime/runtime.h"
#include "standin/host/values/cabinets.h"

namespace standin {

// Whether the host is to sign business accounts in with v2, as the module last asked.
inline constexpr char kBusinessV2Preference[] = "KXGeneral/UseOneDriveV2Endpoint";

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

  // What the module asked for and found unset or empty, by "section/key", each once, oldest
  // first.
  const std::vector<std::string>& unset_preferences_asked() const { return unset_asked_; }
  // A preference of that name that the module writes from now on holds until the end of the run,
  // and the profile keeps what it held before.
  void KeepForThisRun(const std::string& name) { run_only_.insert(name); }

 private:
  void BindPreferences(Runtime& runtime, Memory& memory, Cabinets& cabinets);
  void RestoreWritten();
  void KeepWritten(const std::string& name, bool value);
  const Value* Preference(const std::string& section, const std::string& key);
  // Booleans and integers stand for one another.
  std::int32_t NumberPreference(const char* section, const char* key, std::int32_t fallback);
  Cabinet PreferencesUnder(const std::string& prefix) const;

  // A line "section/key=value" for each preference that the module wrote.
  std::filesystem::path written_file_;
  Cabinet written_;
  std::set<std::string> run_only_;
  std::vector<std::string> unset_asked_;
};

}  // namespace standin
