/*
 * Fills the "Core" slots and keeps the directory from which a module gets its tables. A module
 * turns a name into an atom and passes it to a GetTable slot, and Grant goes back from the atom to
 * the name and on to the entry. The header's switches, such as Withhold and SetVersion, change
 * those entries, so they take effect at the next request.
 */
#include "standin/host/runtime/core.h"

#include <algorithm>

namespace standin {

using namespace velmora;

Core::Core(Runtime& runtime) {
  ListTables(runtime);

  Frames& frames = runtime.frames;
  runtime.Bind<&CoreTable::RaiseError>(Raises{}, [](ErrorCode code) { throw HostError{code}; });
  runtime.Bind<&CoreTable::PushExceptionFrame>(
      NeverFails{}, [&frames](void*, void (*restore)()) { frames.Push(restore); });
  runtime.Bind<&CoreTable::PopExceptionFrame>(NeverFails{}, [&frames] { frames.Pop(); });
  runtime.Bind<&CoreTable::GetErrorCode>(NeverFails{}, [&frames] { return frames.last_error(); });

  runtime.Bind<&CoreTable::AtomFromString>(Raises{kErrorNoMemory},
                                           [this](const char* name) { return AtomOf(name); });
  // The routine itself serves as the callback, without a wrapper.
  runtime.Bind<&CoreTable::MakeCallback>(Raises{kErrorNoMemory},
                                         [](ExtensionId, Routine routine) { return routine; });

  runtime.Bind<&CoreTable::GetTable>(Answers{nullptr}, [this](Atom name, std::uint32_t minimum) {
    return Grant(name, minimum, false);
  });
  runtime.Bind<&CoreToolTable::GetTable>(
      Answers{nullptr},
      [this](Atom name, std::uint32_t minimum) { return Grant(name, minimum, true); });
  runtime.Bind<&VelmSupportTable::IsTableValid>(
      Answers{false}, [this](const void* table) { return EntryOf(table) != nullptr; });
  // A concealed table still passes IsTableValid, yet its version is answered as unknown, just like
  // that of an address not on offer.
  runtime.Bind<&VelmSupportTable::GetTableVersion>(
      Answers{kUnknownTableVersion}, [this](const void* table) {
        const Entry* entry = EntryOf(table);
        return entry && !entry->concealed ? entry->version : kUnknownTableVersion;
      });
}

void Core::ListTables(Runtime& runtime) {
  constexpr std::uint32_t kCurrent = 0xB0000;
  // A third value of true marks a table that only CoreToolTable's GetTable grants; the other
  // GetTable refuses it.
  tables_ = {
      {"Core", {&runtime.table<CoreTable>(), kCurrent}},
      {"CoreTool", {&runtime.table<CoreToolTable>(), 0x800D0000}},
      {"VelmSupport", {&runtime.table<VelmSupportTable>(), kCurrent}},
      {"QBExtra", {&runtime.table<QBExtraTable>(), kCurrent}},
      {"VelmView", {&runtime.table<VelmViewTable>(), kCurrent}},
      {"UITCORE", {&runtime.table<UITCORETable>(), 0x10000}},
      {"InetAxes", {&runtime.table<InetAxesTable>(), kCurrent}},
      {"WinPrivate", {&runtime.table<WinPrivateTable>(), 0x10000}},
      {"FeatHFT", {&runtime.table<FeatHFTTable>(), 1}},
      {"VelmViewUserInterface", {&runtime.table<VelmViewUserInterfaceTable>(), kCurrent, true}},
      {"QBTest", {&runtime.table<QBTestTable>(), 0x10000, true}},
      {"PDModel", {&runtime.table<velmora::PDModelTable>(), kCurrent}},
      {"Win", {&runtime.table<velmora::WinTable>(), kCurrent}},
  };
  // These have no operations here: each needs only an address of its own.
  for (const char* name : {"Xob", "PDFEditWrite", "PDFEditRead", "PDSysFont", "PagePDEContent",
                           "PDSWrite", "PDSRead"}) {
    // The literal's own address stands in for a table. It lasts as long as the program and differs
    // from name to name, which EntryOf needs.
    tables_.emplace(name, Entry{name, kCurrent});
  }
}

// An atom is its name's index: the first name gets 0, the next new one 1, and a repeated name its
// old number. Names must therefore never be removed or reordered.
Atom Core::AtomOf(std::string_view name) {
  auto found = std::find(atoms_.begin(), atoms_.end(), name);
  // Adding may move the vector's storage, so `found` takes the new iterator.
  if (found == atoms_.end()) found = atoms_.emplace(found, name);
  return static_cast<Atom>(found - atoms_.begin());
}

const std::string& Core::NameOf(Atom atom) const {
  if (atom >= atoms_.size()) throw HostError{kErrorBadArgument};
  return atoms_[atom];
}

const void* Core::Grant(Atom name, std::uint32_t minimum_version, bool from_core_tool) {
  const auto found = tables_.find(NameOf(name));
  if (found == tables_.end()) return nullptr;

  Entry& entry = found->second;
  // Noted before the decision, so WasAskedFor is true for a refused table as well.
  entry.asked_for = true;
  // The host's version must reach the minimum: "FeatHFT", listed with 1, is refused to a module
  // that asks for 0x10000.
  const bool granted =
      entry.offered && entry.from_core_tool == from_core_tool && entry.version >= minimum_version;
  return granted ? entry.table : nullptr;
}

const Core::Entry* Core::EntryOf(const void* table) const {
  for (const auto& [name, entry] : tables_) {
    // A withheld table counts as unknown, even to a module that got its address earlier.
    if (entry.table == table && entry.offered) return &entry;
  }
  return nullptr;
}

}  // namespace standin
