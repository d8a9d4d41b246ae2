// The table "QBExtra": texts and cabinets.

#pragma once

#include "velmora/item_props.h"
#include "velmora/types.h"

namespace velmora {

// None of them carries a byte-order mark. The UTF-16 forms end in a zero unit.
enum class TextEncoding : std::int32_t {
  kUtf16BigEndian = 0,
  kUtf16 = 1,  // char16_t, as the dialog manager has it.
  kUtf8 = 2,
};

enum class ValueType : std::int32_t {
  kAbsent = -1,
  kBool = 0,
  kInteger = 1,
  kDouble = 3,
  kString = 4,
  kText = 5,
  kBinary = 6,
  kPointer = 7,
  kCabinet = 8,
  kNull = 9,
  kNumber32 = 10,
  kInt64 = 11,
  kNumber64 = 12,
};

// Answers whether the enumeration goes on.
using CabinetEntryProc = Bool16 (*)(HostCabinet cabinet, const char* key, ValueType type,
                                    void* data);

struct QBExtraTable {
  HostText (*NewText)();
  HostText (*NewTextFromString)(const char* bytes, TextEncoding encoding);
  HostText (*NewTextFromInteger)(std::int32_t value);
  HostText (*DuplicateText)(HostText text);
  void (*DestroyText)(HostText text);
  void (*SetTextFromBytes)(HostText text, const char* bytes, TextEncoding encoding);
  void (*AppendText)(HostText text, HostText tail);
  // A terminated copy in host memory, or null.
  char* (*TextToNewBytes)(HostText text, TextEncoding encoding);
  Bool16 (*IsTextEmpty)(HostText text);
  std::int32_t (*CompareTexts)(HostText a, HostText b);
  // Replaces every occurrence of a UTF-8 placeholder.
  void (*ReplaceInText)(HostText text, const char* placeholder, HostText replacement);
  void (*ApplyStringFilter)(HostText text, std::int32_t filter);

  HostCabinet (*NewCabinet)();
  HostCabinet (*DuplicateCabinet)(HostCabinet cabinet);
  void (*DestroyCabinet)(HostCabinet cabinet);
  Bool16 (*CabHasKey)(HostCabinet cabinet, const char* key);
  ValueType (*CabGetValueType)(HostCabinet cabinet, const char* key);
  void (*CabRemove)(HostCabinet cabinet, const char* key);
  void (*CabEnumerate)(HostCabinet cabinet, CabinetEntryProc visit, void* data);
  void (*CabCopyInto)(HostCabinet source, HostCabinet destination);
  ErrorCode (*ItemPropsToCabinet)(HostCabinet cabinet, const HostItemPropsRecord* props);

  // A missing key or a value of another type gives the fallback, or null; the number types
  // convert to one another. What a get answers stays the cabinet's.
  Bool16 (*CabGetBool)(HostCabinet cabinet, const char* key, Bool16 fallback);
  std::int32_t (*CabGetInteger)(HostCabinet cabinet, const char* key, std::int32_t fallback);
  double (*CabGetDouble)(HostCabinet cabinet, const char* key, double fallback);
  std::uint32_t (*CabGetNumber32)(HostCabinet cabinet, const char* key, std::uint32_t fallback);
  std::int64_t (*CabGetInt64)(HostCabinet cabinet, const char* key, std::int64_t fallback);
  std::uint64_t (*CabGetNumber64)(HostCabinet cabinet, const char* key, std::uint64_t fallback);
  const char* (*CabGetString)(HostCabinet cabinet, const char* key);
  HostText (*CabGetText)(HostCabinet cabinet, const char* key);
  const void* (*CabGetBinary)(HostCabinet cabinet, const char* key, std::uint32_t* size);
  void* (*CabGetPointer)(HostCabinet cabinet, const char* key, const char* type_name);
  HostCabinet (*CabGetCabinet)(HostCabinet cabinet, const char* key);
  // A copy of a string value in host memory, which is the caller's.
  char* (*CabGetStringValue)(HostCabinet cabinet, const char* key);

  // A put replaces the key's value. A string in host memory, a text or a cabinet becomes the
  // cabinet's, even when the put raises; a byte block is copied, a pointer only noted.
  void (*CabPutBool)(HostCabinet cabinet, const char* key, Bool16 value);
  void (*CabPutInteger)(HostCabinet cabinet, const char* key, std::int32_t value);
  void (*CabPutDouble)(HostCabinet cabinet, const char* key, double value);
  void (*CabPutNumber32)(HostCabinet cabinet, const char* key, std::uint32_t value);
  void (*CabPutInt64)(HostCabinet cabinet, const char* key, std::int64_t value);
  void (*CabPutNumber64)(HostCabinet cabinet, const char* key, std::uint64_t value);
  void (*CabPutString)(HostCabinet cabinet, const char* key, char* value);
  void (*CabPutText)(HostCabinet cabinet, const char* key, HostText value);
  void (*CabPutBinary)(HostCabinet cabinet, const char* key, const void* bytes, std::uint32_t size);
  void (*CabPutPointer)(HostCabinet cabinet, const char* key, const char* type_name, void* value);
  void (*CabPutCabinet)(HostCabinet cabinet, const char* key, HostCabinet value);
  void (*CabPutNull)(HostCabinet cabinet, const char* key);
};

}  // namespace velmora
