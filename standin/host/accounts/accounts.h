// The host's account store, and what its account screens do.

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "standin/host/accounts/account_file.h"
#include "standin/host/application/connectors.h"
#include "standin/host/runtime/runtime.h"
#include "standin/host/values/cabinets.h"
#include "standin/host/values/texts.h"

namespace standin {

// Every call goes to the file: nothing is held in memory.
class Accounts {
 public:
  Accounts(Runtime& runtime, Texts& texts, Cabinets& cabinets, Connectors& connectors,
           const std::filesystem::path& profile);

  // Through the module. Both throw std::invalid_argument for a connector that is not registered.

  // The new account's id, or nothing. `parameters` may be null, and gets what the module writes.
  std::optional<std::string> Add(const std::string& connector_key, Cabinet* parameters = nullptr);
  std::optional<std::string> Add(const std::string& connector_key, Cabinet parameters) {
    return Add(connector_key, &parameters);
  }
  // Removes the account from the store when the module agrees.
  bool Unlink(const std::string& connector_key, const std::string& id);

  // Behind the module's back.

  std::vector<StoredAccount> All() const;  // Oldest first.
  std::optional<StoredAccount> Find(const std::string& id) const;
  // An account of the same connector and "userId" is replaced, and keeps its id. Nothing when
  // `info` has no such text, or on failure.
  std::optional<std::string> Store(const std::string& connector_key, const std::string& label,
                                   const Cabinet& info);
  // False for an unknown id, or on failure.
  bool SetInfo(const std::string& id, const Cabinet& info);

  const std::filesystem::path& file() const { return file_; }

 private:
  const velmora::HostConnectorRecord& RecordOf(const std::string& connector_key) const;
  velmora::HostCabinet Load(const std::string& connector_key);
  // Writes the accounts back when `change` answers true.
  bool Change(const std::function<bool(std::vector<StoredAccount>&)>& change);

  Frames& frames_;
  Texts& texts_;
  Cabinets& cabinets_;
  Connectors& connectors_;
  std::filesystem::path file_;
  std::optional<ScopedText> last_stored_id_;
};

}  // namespace standin
