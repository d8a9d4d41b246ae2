/*
 * Answers what a module asks about the application and its preferences. The constructor first
 * restores the written preferences from the profile, then binds the calls, which read the fields
 * anew each time, so that changes show at once. Reads of a single preference go through
 * Preference, which also notes what was unset; writes go through KeepWritten, which changes
 * `preferences` and, where the name allows it, the file.
 */
#include "standin/host/application/settings.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "standin/host/files/unique_id.h"

namespace standin {
namespace {

using velmora::Bool16;
using View = velmora::VelmViewTable;
using Interface = velmora::VelmViewUserInterfaceTable;

void CopyTerminated(const std::string& text, char* buffer, std::size_t size) {
  // Cuts text that does not fit, and needs a size of at least 1. With "ENU" and a size of 4, three
  // characters are copied and the zero goes to index 3.
  buffer[text.copy(buffer, size - 1)] = '\0';
}

}  // namespace

Settings::Settings(Runtime& runtime, Memory& memory, Texts& texts, Cabinets& cabinets,
                   const std::filesystem::path& profile)
    : written_file_(profile / "preferences.txt") {
  RestoreWritten();
  BindPreferences(runtime, memory, cabinets);

  // The pointer is into `application_name` itself and holds until that is changed.
  runtime.Bind<&Interface::GetApplicationName>(Answers{nullptr},
                                               [this] { return application_name.c_str(); });
  runtime.Bind<&Interface::GetProductNameText>(
      Raises{}, [this, &texts](velmora::HostText name) { texts.Get(name) = application_name; });
  runtime.Bind<&View::GetAppLanguage>(Raises{}, [this](char* buffer) {
    CopyTerminated(language, buffer, velmora::kAppLanguageSize);
  });
  runtime.Bind<&View::GetUILocale>(Raises{}, [this](velmora::HostLocaleRecord* record) {
    CopyTerminated(record->format == velmora::LocaleFormat::kTag ? locale : language, record->text,
                   sizeof record->text);
  });

  // Tested with `contains` first, because `toggles[name]` would add an unlisted name as off, and
  // it would read as off from then on.
  runtime.Bind<&Interface::IsFeatureToggleOn>(
      Raises{}, [this](const char* name) { return !toggles.contains(name) || toggles[name]; });
  runtime.Bind<&Interface::IsMetadataCacheEnabled>(Raises{}, [this] { return metadata_cache; });
  runtime.Bind<&Interface::GetConnectorApiVersion>(Raises{},
                                                   [this] { return connector_api_version; });
  runtime.Bind<&Interface::UseGraphForOneDrive>(Raises{}, [this] { return graph_for_onedrive; });
  runtime.Bind<&Interface::UseV2ForOneDriveBusiness>(Raises{},
                                                     [this] { return v2_for_onedrive_business; });
  runtime.Bind<&Interface::UseResourceCheckForODB>(
      Raises{}, [this] { return resource_check_for_onedrive_business; });
}

void Settings::BindPreferences(Runtime& runtime, Memory& memory, Cabinets& cabinets) {
  runtime.Bind<&View::ReadBoolPreference>(
      Raises{}, [this](const char* section, const char* key, Bool16 fallback) {
        return NumberPreference(section, key, fallback) != 0;
      });
  runtime.Bind<&View::ReadIntPreference>(
      Raises{}, [this](const char* section, const char* key, std::int32_t fallback) {
        return NumberPreference(section, key, fallback);
      });
  runtime.Bind<&View::ReadPreferenceValue>(
      Answers{nullptr}, [this, &memory](const char* section, const char* key) {
        const Value* value = Preference(section, key);
        return value ? memory.Copy(value->ToString()) : nullptr;
      });
  runtime.Bind<&View::OpenPreferenceCabinet>(
      Answers{nullptr}, [this, &cabinets](const std::string& section, const char* part) {
        const Cabinet found = PreferencesUnder(section + "/" + part + "/");
        // Nothing under the prefix answers null rather than an empty cabinet.
        return found.entries().empty() ? nullptr : cabinets.Add(found);
      });
  runtime.Bind<&Interface::WriteBoolPreference>(
      Raises{}, [this](const std::string& section, const char* key, Bool16 value) {
        KeepWritten(section + "/" + key, value != 0);
      });
}

void Settings::RestoreWritten() {
  std::ifstream in(written_file_, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // The first equals sign ends the name, so a value may hold more of them but a name none.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const Value value = Value::Parse(line.substr(equals + 1));
    // Goes into `written_` as well, because KeepWritten writes the file anew from that: a line
    // missing there would be lost at the next write.
    written_.Put(line.substr(0, equals), value);
    preferences.Put(line.substr(0, equals), value);
  }
  // Without the preference both flags keep their defaults. A write during the run changes the
  // preference but not these flags.
  if (const auto v2 = preferences.Get<bool>(kBusinessV2Preference)) {
    v2_for_onedrive_business = *v2;
    resource_check_for_onedrive_business = *v2;
  }
}

void Settings::KeepWritten(const std::string& name, bool value) {
  preferences.Put(name, value);
  // A name that a line cannot hold is kept for this run alone.
  if (name.find_first_of("=\r\n") != std::string::npos || run_only_.contains(name)) return;
  // Names that returned above keep their old value in `written_`, so later writes of the file
  // still carry it.
  written_.Put(name, value);

  // Replaced as a whole, so that a run that ends halfway leaves the last whole file.
  std::filesystem::path draft = written_file_;
  // Beside the target, so that the rename stays within one directory.
  draft += "." + NewUniqueName();
  std::ofstream out(draft, std::ios::binary);
  for (const auto& [written, kept] : written_.entries()) {
    out << written << '=' << kept.ToString() << '\n';
  }
  // Closing flushes, and a failure to write may show only then, so `out` is tested after it.
  out.close();
  std::error_code error;
  if (out) std::filesystem::rename(draft, written_file_, error);
  if (!out || error) std::filesystem::remove(draft, error);
}

const Value* Settings::Preference(const std::string& section, const std::string& key) {
  const std::string name = section + "/" + key;
  const Value* value = preferences.Find(name);
  // An empty value is noted as unset but is still returned.
  const bool is_unset = !value || value->ToString().empty();
  if (is_unset && std::ranges::find(unset_asked_, name) == unset_asked_.end()) {
    unset_asked_.push_back(name);
  }
  return value;
}

std::int32_t Settings::NumberPreference(const char* section, const char* key,
                                        std::int32_t fallback) {
  const Value* value = Preference(section, key);
  if (!value) return fallback;
  // A flag reads as 0 or 1, and ReadBoolPreference takes a number other than 0 as true. A value of
  // another type gives the fallback.
  if (const auto* flag = value->As<bool>()) return *flag;
  const auto* number = value->As<std::int32_t>();
  return number ? *number : fallback;
}

// Cuts the prefix from the names: under "S/P/", the preference "S/P/key" becomes "key".
Cabinet Settings::PreferencesUnder(const std::string& prefix) const {
  Cabinet found;
  for (const auto& [name, value] : preferences.entries()) {
    if (name.starts_with(prefix)) found.Put(name.substr(prefix.size()), value);
  }
  return found;
}

}  // namespace standin
