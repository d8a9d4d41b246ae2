#include "standin/host/files/unique_id.h"

#include <cstring>
#include <random>

namespace standin {
namespace {

using velmora::HostUniqueId;

HostUniqueId NewUniqueId() {
  static std::random_device source;
  const std::uint32_t words[] = {source(), source(), source(), source()};
  HostUniqueId id;
  std::memcpy(id.bytes, words, sizeof id.bytes);
  return id;
}

std::string ToText(const HostUniqueId& id) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : id.bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
  return text;
}

}  // namespace

std::string NewUniqueName() { return ToText(NewUniqueId()); }

void BindUniqueIds(Runtime& runtime) {
  using Support = velmora::VelmSupportTable;
  runtime.Bind<&Support::NewUniqueId>(Raises{}, [](HostUniqueId* id) { *id = NewUniqueId(); });
  runtime.Bind<&Support::UniqueIdToText>(Raises{}, [](const HostUniqueId* id, char* text) {
    text[ToText(*id).copy(text, velmora::kUniqueIdTextSize - 1)] = '\0';
  });
}

}  // namespace standin
