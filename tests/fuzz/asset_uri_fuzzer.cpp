// Any address text reads as a URI whose own text reads back as the same URI.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/storage/asset_uri.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using cirrolink::AssetURI;
  const AssetURI uri =
      AssetURI::ConstructFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  const AssetURI again = AssetURI::ConstructFromText(uri.ToString());
  if (again.ToString() != uri.ToString()) std::abort();
  if (const auto parent = uri.GetParent()) {
    if (parent->GetId() != uri.GetParentId()) std::abort();
  }
  return 0;
}
