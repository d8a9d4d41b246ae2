#include "host/cabinet.h"

#include "host/memory.h"
#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"

namespace cirrolink::host {

using velmora::ValueType;

namespace {

void CopyCabinetEntry(CabinetView source, const char* key, ValueType type,
                      CabinetView destination) {
  const auto& extra = QBExtra();
  switch (type) {
    case ValueType::kBool:
      return destination.PutBool(key, source.GetBool(key, false));
    case ValueType::kInteger:
      return destination.PutInteger(key, source.GetInteger(key, 0));
    case ValueType::kInt64:
      return destination.PutInt64(key, source.GetInt64(key, 0));
    case ValueType::kDouble:
      return destination.PutDouble(key, source.GetDouble(key, 0));
    case ValueType::kString:
      return destination.PutString(key, source.GetString(key).value_or(""));
    case ValueType::kText:
      return destination.PutText(key, source.GetText(key).value_or(""));
    case ValueType::kNumber32:
      return extra.CabPutNumber32(destination.get(), key,
                                  extra.CabGetNumber32(source.get(), key, 0));
    case ValueType::kNumber64:
      return extra.CabPutNumber64(destination.get(), key,
                                  extra.CabGetNumber64(source.get(), key, 0));
    case ValueType::kBinary: {
      std::uint32_t size = 0;
      const void* bytes = extra.CabGetBinary(source.get(), key, &size);
      if (bytes) extra.CabPutBinary(destination.get(), key, bytes, size);
      return;
    }
    case ValueType::kCabinet: {
      const Cabinet merged = Duplicate(destination.GetCabinet(key));
      CopyCabinetDeep(source.GetCabinet(key), merged);
      return destination.PutCabinet(key, merged ? merged.get() : source.GetCabinet(key));
    }
    default:
      return;
  }
}

}  // namespace

bool CabinetView::Has(const char* key) const {
  return handle_ && QBExtra().CabHasKey(handle_, key);
}

ValueType CabinetView::TypeOf(const char* key) const {
  return handle_ ? QBExtra().CabGetValueType(handle_, key) : ValueType::kAbsent;
}

std::map<std::string, ValueType> CabinetView::Entries() const {
  struct Walk {
    std::map<std::string, ValueType> entries;
    velmora::ErrorCode error = velmora::kNoError;
  } walk;
  const auto visit = [](velmora::HostCabinet, const char* key, ValueType type,
                        void* data) -> velmora::Bool16 {
    Walk& state = *static_cast<Walk*>(data);
    state.error = Attempt([&] { state.entries[key] = type; });
    return state.error == velmora::kNoError;
  };
  if (handle_) QBExtra().CabEnumerate(handle_, visit, &walk);
  if (walk.error) RaiseHostError(walk.error);
  return std::move(walk.entries);
}

bool CabinetView::GetBool(const char* key, bool fallback) const {
  return handle_ ? QBExtra().CabGetBool(handle_, key, fallback) != 0 : fallback;
}

std::int32_t CabinetView::GetInteger(const char* key, std::int32_t fallback) const {
  return handle_ ? QBExtra().CabGetInteger(handle_, key, fallback) : fallback;
}

std::int64_t CabinetView::GetInt64(const char* key, std::int64_t fallback) const {
  return handle_ ? QBExtra().CabGetInt64(handle_, key, fallback) : fallback;
}

double CabinetView::GetDouble(const char* key, double fallback) const {
  return handle_ ? QBExtra().CabGetDouble(handle_, key, fallback) : fallback;
}

std::optional<std::string> CabinetView::GetString(const char* key) const {
  if (TypeOf(key) != ValueType::kString) return std::nullopt;
  const char* value = QBExtra().CabGetString(handle_, key);
  return value ? value : "";
}

std::optional<std::string> CabinetView::GetText(const char* key) const {
  if (TypeOf(key) != ValueType::kText) return std::nullopt;
  return TextView(QBExtra().CabGetText(handle_, key)).ToUtf8();
}

std::optional<std::string> CabinetView::GetStringOrText(const char* key) const {
  return TypeOf(key) == ValueType::kText ? GetText(key) : GetString(key);
}

CabinetView CabinetView::GetCabinet(const char* key) const {
  return TypeOf(key) == ValueType::kCabinet ? QBExtra().CabGetCabinet(handle_, key) : nullptr;
}

void* CabinetView::GetPointer(const char* key, const char* type_name) const {
  return handle_ ? QBExtra().CabGetPointer(handle_, key, type_name) : nullptr;
}

void CabinetView::PutBool(const char* key, bool value) const {
  if (handle_) QBExtra().CabPutBool(handle_, key, value);
}

void CabinetView::PutInteger(const char* key, std::int32_t value) const {
  if (handle_) QBExtra().CabPutInteger(handle_, key, value);
}

void CabinetView::PutInt64(const char* key, std::int64_t value) const {
  if (handle_) QBExtra().CabPutInt64(handle_, key, value);
}

void CabinetView::PutDouble(const char* key, double value) const {
  if (handle_) QBExtra().CabPutDouble(handle_, key, value);
}

void CabinetView::PutString(const char* key, std::string_view value) const {
  if (handle_) QBExtra().CabPutString(handle_, key, Made(HostStrDup(value)).release());
}

void CabinetView::PutText(const char* key, std::string_view value) const {
  if (handle_) QBExtra().CabPutText(handle_, key, MakeText(value).Release());
}

void CabinetView::PutCabinet(const char* key, CabinetView value) const {
  if (handle_ && value) QBExtra().CabPutCabinet(handle_, key, Duplicate(value).Release());
}

void CabinetView::PutPointer(const char* key, const char* type_name, void* value) const {
  if (handle_) QBExtra().CabPutPointer(handle_, key, type_name, value);
}

void CabinetView::PutNull(const char* key) const {
  if (handle_) QBExtra().CabPutNull(handle_, key);
}

void CabinetView::Remove(const char* key) const {
  if (handle_) QBExtra().CabRemove(handle_, key);
}

void CabinetView::CopyInto(CabinetView destination) const {
  if (handle_ && destination) QBExtra().CabCopyInto(handle_, destination.get());
}

void DestroyCabinet(CabinetView cabinet) noexcept { QBExtra().DestroyCabinet(cabinet.get()); }

Cabinet MakeCabinet() { return Cabinet(Made(QBExtra().NewCabinet())); }

Cabinet Duplicate(CabinetView cabinet) {
  return cabinet ? Cabinet(Made(QBExtra().DuplicateCabinet(cabinet.get()))) : Cabinet();
}

void CopyCabinetDeep(CabinetView source, CabinetView destination) {
  if (!destination) return;
  for (const auto& [key, type] : source.Entries()) {
    CopyCabinetEntry(source, key.c_str(), type, destination);
  }
}

}  // namespace cirrolink::host
