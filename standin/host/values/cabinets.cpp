#include "standin/host/values/cabinets.h"

#include <vector>

namespace standin {
namespace {

using velmora::Bool16;
using velmora::HostCabinet;
using velmora::HostText;
using velmora::ValueType;
using Extra = velmora::QBExtraTable;

constexpr Answers kNull{nullptr, velmora::kErrorNoMemory};
constexpr Raises kNoMemory{velmora::kErrorNoMemory};

Cabinet ToCabinet(const velmora::HostItemPropsRecord& props) {
  return {{"exists", props.exists != 0},
          {"isFolder", props.is_folder != 0},
          {"readOnly", props.read_only != 0},
          {"fileSize", std::int64_t{props.file_size_high} << 32 | props.file_size_low}};
}

}  // namespace

Cabinets::Cabinets(Runtime& runtime, Memory& memory, Texts& texts)
    : texts_(texts), handles_(runtime.misuses, "cabinet") {
  BindWholes(runtime);
  BindGets(runtime, memory);
  BindPuts(runtime, memory);
}

HostCabinet Cabinets::Add(const Cabinet& value) {
  const HostCabinet cabinet = handles_.Add({});
  Write(cabinet, value);
  return cabinet;
}

Cabinet Cabinets::Read(HostCabinet cabinet) {
  Cabinet value;
  for (const auto& [key, entry] : handles_.Get(cabinet)) {
    if (const auto* text = std::get_if<HostText>(&entry)) {
      value.Put(key, Text{texts_.Get(*text)});
    } else if (const auto* inner = std::get_if<HostCabinet>(&entry)) {
      value.Put(key, Read(*inner));
    } else {
      value.Put(key, std::get<Value>(entry));
    }
  }
  return value;
}

void Cabinets::Write(HostCabinet cabinet, const Cabinet& values) {
  for (const auto& [key, value] : values.entries()) {
    if (const auto* text = value.As<Text>()) {
      Put(cabinet, key, texts_.Adopt(texts_.Add(text->utf8)));
    } else if (const auto* inner = value.As<Cabinet>()) {
      Put(cabinet, key, Adopt(Add(*inner)));
    } else {
      Put(cabinet, key, value);
    }
  }
}

void Cabinets::Release(HostCabinet cabinet) {
  for (const auto& [key, entry] : handles_.Release(cabinet)) Dispose(entry);
}

void Cabinets::Drop(HostCabinet cabinet) {
  for (const auto& [key, entry] : handles_.Drop(cabinet)) Dispose(entry);
}

void Cabinets::Dispose(const Entry& entry) {
  if (const auto* text = std::get_if<HostText>(&entry)) texts_.Drop(*text);
  if (const auto* inner = std::get_if<HostCabinet>(&entry)) Drop(*inner);
}

const Cabinets::Entry* Cabinets::Find(HostCabinet cabinet, const char* key) {
  const Entries& entries = handles_.Get(cabinet);
  const auto found = entries.find(key);
  return found == entries.end() ? nullptr : &found->second;
}

template <class T>
const T* Cabinets::Find(HostCabinet cabinet, const char* key) {
  if constexpr (std::is_pointer_v<T>) {
    return std::get_if<T>(Find(cabinet, key));
  } else {
    const Value* value = std::get_if<Value>(Find(cabinet, key));
    return value ? value->As<T>() : nullptr;
  }
}

ValueType Cabinets::TypeOf(HostCabinet cabinet, const char* key) {
  const Entry* entry = Find(cabinet, key);
  if (!entry) return ValueType::kAbsent;
  if (const auto* value = std::get_if<Value>(entry)) return value->type();
  return std::holds_alternative<HostText>(*entry) ? ValueType::kText : ValueType::kCabinet;
}

void Cabinets::Put(HostCabinet cabinet, const std::string& key, Entry entry) {
  Remove(cabinet, key);
  handles_.Get(cabinet).emplace(key, std::move(entry));
}

void Cabinets::Remove(HostCabinet cabinet, const std::string& key) {
  if (const auto removed = handles_.Get(cabinet).extract(key)) Dispose(removed.mapped());
}

void Cabinets::BindWholes(Runtime& runtime) {
  runtime.Bind<&Extra::NewCabinet>(kNull, [this] { return Add({}); });
  runtime.Bind<&Extra::DuplicateCabinet>(
      kNull, [this](HostCabinet cabinet) { return Add(Read(cabinet)); });
  runtime.Bind<&Extra::DestroyCabinet>(NeverFails{},
                                       [this](HostCabinet cabinet) { Release(cabinet); });
  runtime.Bind<&Extra::CabCopyInto>(kNoMemory, [this](HostCabinet source, HostCabinet destination) {
    Write(destination, Read(source));
  });
  runtime.Bind<&Extra::ItemPropsToCabinet>(
      AnswersCode{}, [this](HostCabinet cabinet, const velmora::HostItemPropsRecord* props) {
        Write(cabinet, ToCabinet(*props));
        return velmora::kNoError;
      });
  runtime.Bind<&Extra::CabEnumerate>(
      Raises{}, [this](HostCabinet cabinet, velmora::CabinetEntryProc visit, void* data) {
        std::vector<std::string> keys;  // The visitor may change the cabinet.
        for (const auto& [key, entry] : handles_.Get(cabinet)) keys.push_back(key);
        for (const std::string& key : keys) {
          if (!visit(cabinet, key.c_str(), TypeOf(cabinet, key.c_str()), data)) break;
        }
      });
}

template <auto GetSlot, auto PutSlot, class Number>
void Cabinets::BindNumber(Runtime& runtime) {
  runtime.Bind<GetSlot>(Raises{}, [this](HostCabinet cabinet, const char* key, Number fallback) {
    const auto convert = [fallback]<class T>(const T& value) {
      if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        return static_cast<Number>(value);
      } else {
        return fallback;
      }
    };
    const Value* value = std::get_if<Value>(Find(cabinet, key));
    return value ? std::visit(convert, value->variant()) : fallback;
  });
  runtime.Bind<PutSlot>(kNoMemory, [this](HostCabinet cabinet, const char* key, Number value) {
    Put(cabinet, key, Value(value));
  });
}

void Cabinets::BindGets(Runtime& runtime, Memory& memory) {
  runtime.Bind<&Extra::CabHasKey>(Raises{}, [this](HostCabinet cabinet, const char* key) {
    return Find(cabinet, key) != nullptr;
  });
  runtime.Bind<&Extra::CabGetValueType>(
      Raises{}, [this](HostCabinet cabinet, const char* key) { return TypeOf(cabinet, key); });
  runtime.Bind<&Extra::CabGetBool>(Raises{},
                                   [this](HostCabinet cabinet, const char* key, Bool16 fallback) {
                                     const auto* value = Find<bool>(cabinet, key);
                                     return value ? Bool16{*value} : fallback;
                                   });
  runtime.Bind<&Extra::CabGetString>(Raises{}, [this](HostCabinet cabinet, const char* key) {
    const auto* value = Find<std::string>(cabinet, key);
    return value ? value->c_str() : nullptr;
  });
  runtime.Bind<&Extra::CabGetStringValue>(kNull,
                                          [this, &memory](HostCabinet cabinet, const char* key) {
                                            const auto* value = Find<std::string>(cabinet, key);
                                            return value ? memory.Copy(*value) : nullptr;
                                          });
  runtime.Bind<&Extra::CabGetText>(Raises{}, [this](HostCabinet cabinet, const char* key) {
    const auto* value = Find<HostText>(cabinet, key);
    return value ? *value : nullptr;
  });
  runtime.Bind<&Extra::CabGetCabinet>(Raises{}, [this](HostCabinet cabinet, const char* key) {
    const auto* value = Find<HostCabinet>(cabinet, key);
    return value ? *value : nullptr;
  });
  runtime.Bind<&Extra::CabGetBinary>(
      Raises{}, [this](HostCabinet cabinet, const char* key, std::uint32_t* size) {
        const auto* value = Find<Binary>(cabinet, key);
        *size = value ? static_cast<std::uint32_t>(value->bytes.size()) : 0;
        return value ? value->bytes.data() : nullptr;
      });
  runtime.Bind<&Extra::CabGetPointer>(
      Raises{}, [this](HostCabinet cabinet, const char* key, const char* type_name) {
        const auto* value = Find<Pointer>(cabinet, key);
        return value && value->type_name == type_name ? value->address : nullptr;
      });
}

void Cabinets::BindPuts(Runtime& runtime, Memory& memory) {
  BindNumber<&Extra::CabGetInteger, &Extra::CabPutInteger, std::int32_t>(runtime);
  BindNumber<&Extra::CabGetNumber32, &Extra::CabPutNumber32, std::uint32_t>(runtime);
  BindNumber<&Extra::CabGetInt64, &Extra::CabPutInt64, std::int64_t>(runtime);
  BindNumber<&Extra::CabGetNumber64, &Extra::CabPutNumber64, std::uint64_t>(runtime);
  BindNumber<&Extra::CabGetDouble, &Extra::CabPutDouble, double>(runtime);

  runtime.Bind<&Extra::CabRemove>(
      Raises{}, [this](HostCabinet cabinet, const char* key) { Remove(cabinet, key); });
  runtime.Bind<&Extra::CabPutNull>(
      kNoMemory, [this](HostCabinet cabinet, const char* key) { Put(cabinet, key, Value()); });
  runtime.Bind<&Extra::CabPutBool>(kNoMemory,
                                   [this](HostCabinet cabinet, const char* key, Bool16 value) {
                                     Put(cabinet, key, Value(value != 0));
                                   });
  runtime.Bind<&Extra::CabPutBinary>(kNoMemory, [this](HostCabinet cabinet, const char* key,
                                                       const void* bytes, std::uint32_t size) {
    Put(cabinet, key, Value(Binary{{static_cast<const char*>(bytes), size}}));
  });
  runtime.Bind<&Extra::CabPutPointer>(
      kNoMemory, [this](HostCabinet cabinet, const char* key, const char* type_name, void* value) {
        Put(cabinet, key, Value(Pointer{type_name, value}));
      });

  runtime.Bind<&Extra::CabPutString>(
      kNoMemory,
      [this, &memory](HostCabinet cabinet, const char* key, char* value) {
        Put(cabinet, key, Value(memory.Take(value)));
      },
      [&memory](HostCabinet, const char*, char* value) { memory.Free(value); });
  runtime.Bind<&Extra::CabPutText>(
      kNoMemory,
      [this](HostCabinet cabinet, const char* key, HostText value) {
        Put(cabinet, key, texts_.Adopt(value));
      },
      [this](HostCabinet, const char*, HostText value) { texts_.Release(value); });
  runtime.Bind<&Extra::CabPutCabinet>(
      kNoMemory,
      [this](HostCabinet cabinet, const char* key, HostCabinet value) {
        Put(cabinet, key, Adopt(value));
      },
      [this](HostCabinet, const char*, HostCabinet value) { Release(value); });
}

}  // namespace standin
