#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "standin/host/runtime/runtime.h"
#include "standin/host/values/texts.h"

namespace standin {

struct Connector {
  std::string key;
  std::string display_name;
  velmora::Atom file_system;
  const velmora::HostConnectorRecord* record;
  const velmora::HostConnectorUrlRecord* url_record;  // May be null.
};

// The connectors that the module has registered.
class Connectors {
 public:
  Connectors(Runtime& runtime, Texts& texts);

  // In the order of their registration.
  const std::vector<Connector>& all() const { return connectors_; }
  const Connector* Find(std::string_view key) const;
  // Asks the module.
  bool IsEnabled(const Connector& connector) const;

  void ForgetModule() { connectors_.clear(); }

 private:
  Frames& frames_;
  Texts& texts_;
  std::vector<Connector> connectors_;
};

}  // namespace standin
