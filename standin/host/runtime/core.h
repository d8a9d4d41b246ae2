#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "standin/host/runtime/runtime.h"

namespace standin {

// The table "Core": atoms, frames, callbacks, and the directory of all tables.
class Core {
 public:
  explicit Core(Runtime& runtime);

  velmora::Atom AtomOf(std::string_view name);
  const std::string& NameOf(velmora::Atom atom) const;  // Throws HostError for a made-up atom.

  // Each throws std::out_of_range when the host knows no table of that name.
  void Withhold(const std::string& table) { tables_.at(table).offered = false; }
  void Offer(const std::string& table) { tables_.at(table).offered = true; }
  void SetVersion(const std::string& table, std::uint32_t version) {
    tables_.at(table).version = version;
  }
  // From now on the host cannot tell the table's version.
  void ConcealVersion(const std::string& table) { tables_.at(table).concealed = true; }
  bool WasAskedFor(const std::string& table) const { return tables_.at(table).asked_for; }

 private:
  struct Entry {
    const void* table;
    std::uint32_t version;
    bool from_core_tool = false;
    bool offered = true;
    bool concealed = false;
    bool asked_for = false;
  };

  void ListTables(Runtime& runtime);
  const void* Grant(velmora::Atom name, std::uint32_t minimum_version, bool from_core_tool);
  const Entry* EntryOf(const void* table) const;

  std::vector<std::string> atoms_;
  std::map<std::string, Entry> tables_;
};

}  // namespace standin
