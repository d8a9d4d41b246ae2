// Host cabinets: the dictionaries that carry parameters between host and plug-in, and accounts.

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/owner.h"
#include "velmora/extra.h"

namespace cirrolink::host {

class CabinetView;
void DestroyCabinet(CabinetView cabinet) noexcept;

// A null cabinet reads as an empty one and ignores what is put into it. Every operation may raise.
//
// The host tells a "string" from a "text", and so do those who read what the plug-in writes. Both
// are UTF-8 here. A get of a missing key or of another type answers nothing, or the fallback.
class CabinetView : public View<velmora::HostCabinet> {
 public:
  using View::View;

  bool Has(const char* key) const;
  velmora::ValueType TypeOf(const char* key) const;
  std::map<std::string, velmora::ValueType> Entries() const;

  bool GetBool(const char* key, bool fallback) const;
  std::int32_t GetInteger(const char* key, std::int32_t fallback) const;
  std::int64_t GetInt64(const char* key, std::int64_t fallback) const;
  double GetDouble(const char* key, double fallback) const;
  std::optional<std::string> GetString(const char* key) const;
  std::optional<std::string> GetText(const char* key) const;
  std::optional<std::string> GetStringOrText(const char* key) const;
  CabinetView GetCabinet(const char* key) const;
  void* GetPointer(const char* key, const char* type_name) const;

  void PutBool(const char* key, bool value) const;
  void PutInteger(const char* key, std::int32_t value) const;
  void PutInt64(const char* key, std::int64_t value) const;
  void PutDouble(const char* key, double value) const;
  void PutString(const char* key, std::string_view value) const;
  void PutText(const char* key, std::string_view value) const;
  void PutCabinet(const char* key, CabinetView value) const;  // A copy; nothing for null.
  void PutPointer(const char* key, const char* type_name, void* value) const;
  void PutNull(const char* key) const;
  void Remove(const char* key) const;

  void CopyInto(CabinetView destination) const;
};

using Cabinet = Owner<CabinetView, DestroyCabinet>;

// Both raise when the host cannot make the cabinet. The duplicate of null is null.
Cabinet MakeCabinet();
Cabinet Duplicate(CabinetView cabinet);

// Copies every entry that has a value of its own (so no pointer and no null), replacing those of
// the same key. Cabinets of the same key are merged.
void CopyCabinetDeep(CabinetView source, CabinetView destination);

}  // namespace cirrolink::host
