#include "core/automation/test_params.h"

#include <algorithm>

#include "host/protected.h"

namespace cirrolink {
namespace {

TestValueType CabTypeToTestType(velmora::ValueType type) {
  using enum velmora::ValueType;
  switch (type) {
    case kNull:
      return TestValueType::kNull;
    case kBool:
      return TestValueType::kBoolean;
    case kInteger:
    case kDouble:
    case kNumber32:
    case kInt64:
    case kNumber64:
      return TestValueType::kNumber;
    case kString:
    case kText:
      return TestValueType::kString;
    case kAbsent:
      return TestValueType::kAbsent;
    case kCabinet:
      return TestValueType::kCabinet;
    default:
      return TestValueType::kOther;
  }
}

template <class Value>
bool BothAndEqual(const std::optional<Value>& a, const std::optional<Value>& b) {
  return a && a == b;
}

bool Matches(const QBTestParams& actual, const QBTestParams& expected, const char* key) {
  switch (expected.GetType(key)) {
    case TestValueType::kNull:
      return actual.GetType(key) != TestValueType::kAbsent;
    case TestValueType::kBoolean:
      return BothAndEqual(actual.GetBool(key), expected.GetBool(key));
    case TestValueType::kNumber:
      return BothAndEqual(actual.GetDouble(key), expected.GetDouble(key));
    case TestValueType::kString:
      return BothAndEqual(actual.GetString(key), expected.GetString(key));
    default:
      return false;
  }
}

}  // namespace

void QBTestParams::PutString(const char* key, std::string_view value) {
  host::Attempt([&] { cabinet_.PutText(key, value); });
}

void QBTestParams::PutDouble(const char* key, double value) {
  host::Attempt([&] { cabinet_.PutDouble(key, value); });
}

void QBTestParams::PutBool(const char* key, bool value) {
  host::Attempt([&] { cabinet_.PutBool(key, value); });
}

void QBTestParams::PutNull(const char* key) {
  host::Attempt([&] { cabinet_.PutNull(key); });
}

void QBTestParams::PutCabinet(const char* key, host::CabinetView value) {
  host::Attempt([&] { cabinet_.PutCabinet(key, value); });
}

TestValueType QBTestParams::GetType(const char* key) const {
  return host::Protected(TestValueType::kAbsent,
                         [&] { return CabTypeToTestType(cabinet_.TypeOf(key)); });
}

std::map<std::string, TestValueType> QBTestParams::ListKeyTypes() const {
  std::map<std::string, TestValueType> types;
  host::Attempt([&] {
    for (const auto& [key, type] : cabinet_.Entries()) types[key] = CabTypeToTestType(type);
  });
  return types;
}

std::optional<std::string> QBTestParams::GetString(const char* key) const {
  return host::Protected(std::nullopt, [&] { return cabinet_.GetStringOrText(key); });
}

std::optional<double> QBTestParams::GetDouble(const char* key) const {
  if (GetType(key) != TestValueType::kNumber) return std::nullopt;
  return host::Protected(std::nullopt, [&] { return std::optional(cabinet_.GetDouble(key, 0)); });
}

std::optional<bool> QBTestParams::GetBool(const char* key) const {
  if (GetType(key) != TestValueType::kBoolean) return std::nullopt;
  return host::Protected(std::nullopt, [&] { return std::optional(cabinet_.GetBool(key, false)); });
}

host::CabinetView QBTestParams::GetCabinet(const char* key) const {
  return host::Protected(nullptr, [&] { return cabinet_.GetCabinet(key); });
}

bool QBTestParams::ContainsAll(const QBTestParams& expected) const {
  return host::Protected(false, [&] {
    return std::ranges::all_of(expected.cabinet_.Entries(), [&](const auto& entry) {
      return Matches(*this, expected, entry.first.c_str());
    });
  });
}

}  // namespace cirrolink
