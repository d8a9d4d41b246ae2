/*
 * Owns the connectors in one map sorted by key, which can be searched by string_view without
 * building a string.
 */
#include "core/storage/registry.h"

#include <map>
#include <utility>

#include "host/protected.h"

namespace cirrolink {
namespace {

using StorageRegistry = std::map<std::string, std::unique_ptr<TPStorageBase>, std::less<>>;

// Built at the first call, so it does not depend on the order in which other statics are
// initialised.
StorageRegistry& GetStorageRegistry() {
  static StorageRegistry registry;
  return registry;
}

}  // namespace

TPStorageBase& AddStorage(std::unique_ptr<TPStorageBase> connector) {
  std::string key = connector->constants().GetConnectorKey();
  const auto [entry, added] = GetStorageRegistry().emplace(std::move(key), std::move(connector));
  host::Require(added);
  return *entry->second;
}

TPStorageBase* FindStorage(std::string_view connector_key) {
  const auto entry = GetStorageRegistry().find(connector_key);
  return entry == GetStorageRegistry().end() ? nullptr : entry->second.get();
}

std::vector<std::string> GetStorageKeys() {
  std::vector<std::string> keys;
  for (const auto& [key, connector] : GetStorageRegistry()) keys.push_back(key);
  return keys;
}

// Destroys the connectors, so pointers from FindStorage and references from AddStorage dangle
// afterwards.
void DeleteStorageRegistry() { GetStorageRegistry().clear(); }

}  // namespace cirrolink
