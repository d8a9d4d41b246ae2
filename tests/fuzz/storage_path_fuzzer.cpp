// Any path text is read without harm, and a path that it names is written out and read back as
// the same path, whatever "/" and "\" its connector key and account id hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/registry.h"
#include "filesystem/storage_path.h"
#include "tests/support/inert_connector.h"

namespace {

using namespace cirrolink;

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A real key, and one that needs escaping.
  for (const char* key : {kBoxKey, "a/b\\c"})
    AddStorage(std::make_unique<testing_support::InertStorage>(key));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TPStoragePathname path =
      ParseStoragePath(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!path) return 0;
  Require(FindStorage(path->connectorKey) && !path->accountId.empty());

  const std::optional<std::string> text = JoinStoragePath(*path);
  Require(text.has_value());
  const TPStoragePathname again = ParseStoragePath(*text);
  Require(again && PathDataEquals(*again, *path));
  Require(again->accountId == path->accountId && again->uri.ToString() == path->uri.ToString());
  Require(JoinStoragePath(*again) == text);
  return 0;
}
