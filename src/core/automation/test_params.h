#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/cabinet.h"

namespace cirrolink {

enum class TestValueType { kNull, kBoolean, kNumber, kString, kOther, kAbsent, kCabinet };

// Named values as the automation harness sees them: a hook's parameters, or a report. Nothing here
// raises. Without a cabinet the set is empty and stays so.
class QBTestParams {
 public:
  QBTestParams() = default;
  explicit QBTestParams(host::CabinetView borrowed) : cabinet_(borrowed) {}
  explicit QBTestParams(host::Cabinet&& owned) : cabinet_(owned), owned_(std::move(owned)) {}
  QBTestParams(const QBTestParams&) = delete;
  QBTestParams& operator=(const QBTestParams&) = delete;

  void PutString(const char* key, std::string_view value);
  void PutDouble(const char* key, double value);
  void PutBool(const char* key, bool value);
  void PutNull(const char* key);
  void PutCabinet(const char* key, host::CabinetView value);  // A copy; nothing for null.

  TestValueType GetType(const char* key) const;
  std::map<std::string, TestValueType> ListKeyTypes() const;

  // Nothing, or null, for a key of another type.
  std::optional<std::string> GetString(const char* key) const;
  std::optional<double> GetDouble(const char* key) const;
  std::optional<bool> GetBool(const char* key) const;
  host::CabinetView GetCabinet(const char* key) const;
  bool IsNull(const char* key) const { return GetType(key) == TestValueType::kNull; }

  // Whether every boolean, number and string of `expected` is here too. A null in it asks only
  // that the key be here; a value of any other type never matches.
  bool ContainsAll(const QBTestParams& expected) const;

 protected:
  host::CabinetView cabinet_;
  host::Cabinet owned_;  // The same cabinet, for as long as it is this set's own.
};

}  // namespace cirrolink
