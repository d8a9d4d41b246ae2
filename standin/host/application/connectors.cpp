/*
 * Keeps the connectors that a module registers, in order, for lookup by key. Registration copies
 * the texts but stores the record pointers as given, and IsEnabled calls through such a pointer,
 * so ForgetModule must run before the module's records go away.
 */
#include "standin/host/application/connectors.h"

#include <algorithm>

namespace standin {

Connectors::Connectors(Runtime& runtime, Texts& texts) : frames_(runtime.frames), texts_(texts) {
  runtime.Bind<&velmora::VelmViewUserInterfaceTable::RegisterConnector>(
      Answers{1}, [this](velmora::Atom file_system, const velmora::HostConnectorRecord* record,
                         const velmora::HostConnectorUrlRecord* url_record, void*) {
        if (!record || record->size != sizeof *record || Find(texts_.Get(record->key))) {
          throw HostError{velmora::kErrorBadArgument};
        }
        connectors_.push_back({texts_.Get(record->key), texts_.Get(record->display_name),
                               file_system, record, url_record});
        return 0;
      });
}

const Connector* Connectors::Find(std::string_view key) const {
  const auto found = std::ranges::find(connectors_, key, &Connector::key);
  return found == connectors_.end() ? nullptr : &*found;
}

bool Connectors::IsEnabled(const Connector& connector) const {
  const ScopedText key(texts_, connector.key);
  bool enabled = false;
  // An error raised by the module ends here and leaves the answer false.
  frames_.Attempt([&] { enabled = connector.record->is_enabled(key.get()); });
  return enabled;
}

}  // namespace standin
