/*
 * Keeps accounts in one file and connects it with the connector modules. Modules load and store
 * accounts through the two functions bound in the constructor, while Add and Unlink call into a
 * module's record. Changes go through Change, which reads the whole file, edits the list and
 * writes it back; lookups start from All. Texts and cabinets are lent to a module for the length
 * of a call, except the id of the last stored account, which stays alive after it.
 */
#include "standin/host/accounts/accounts.h"

#include <algorithm>
#include <stdexcept>

#include "standin/host/files/unique_id.h"

namespace standin {

using velmora::HostCabinet;
using velmora::HostText;
using Table = velmora::VelmViewUserInterfaceTable;

Accounts::Accounts(Runtime& runtime, Texts& texts, Cabinets& cabinets, Connectors& connectors,
                   const std::filesystem::path& profile)
    : frames_(runtime.frames),
      texts_(texts),
      cabinets_(cabinets),
      connectors_(connectors),
      file_(profile / "accounts.jsonl") {
  runtime.Bind<&Table::LoadConnectorAccounts>(
      Answers{nullptr}, [this](HostText key, void*) { return Load(texts_.Get(key)); });
  runtime.Bind<&Table::StoreConnectorAccounts>(
      Answers{nullptr},
      [this](HostText key, HostText label, HostCabinet handle) -> HostText {
        const Cabinet info = cabinets_.Read(handle);
        // The handle is given up once its contents are copied, so it is released whether or not
        // Store succeeds.
        cabinets_.Release(handle);
        const auto id = Store(texts_.Get(key), label ? texts_.Get(label) : "", info);
        // The returned pointer belongs to last_stored_id_ and holds until the next successful
        // store replaces it.
        return id ? last_stored_id_.emplace(texts_, *id).get() : nullptr;
      },
      [this](HostText, HostText, HostCabinet handle) { cabinets_.Release(handle); });
}

std::optional<std::string> Accounts::Add(const std::string& connector_key, Cabinet* parameters) {
  const auto& record = RecordOf(connector_key);
  const ScopedText key(texts_, connector_key);
  const ScopedText id(texts_);
  const ScopedCabinet lent(cabinets_, parameters ? *parameters : Cabinet());
  bool added = false;
  frames_.Attempt(
      [&] { added = record.add_account(key.get(), id.get(), parameters ? lent.get() : nullptr); });
  // What the module wrote is passed back even when it added no account.
  if (parameters) *parameters = lent.value();
  return added ? std::optional(id.value()) : std::nullopt;
}

bool Accounts::Unlink(const std::string& connector_key, const std::string& id) {
  const auto& record = RecordOf(connector_key);
  const ScopedText key_text(texts_, connector_key);
  const ScopedText id_text(texts_, id);
  bool agreed = false;
  frames_.Attempt([&] { agreed = record.unlink_account(key_text.get(), id_text.get()); });
  // The store is left alone unless the module agrees. An account that is already missing from it
  // still counts as unlinked.
  return agreed && Change([&](auto& accounts) {
           std::erase_if(accounts, [&](const StoredAccount& account) {
             return account.connector_key == connector_key && account.id == id;
           });
           return true;
         });
}

std::vector<StoredAccount> Accounts::All() const {
  // An unreadable file looks empty here. Change keeps the two apart, since it would otherwise
  // overwrite accounts that it could not read.
  return ReadAccountFile(file_).value_or(std::vector<StoredAccount>());
}

std::optional<StoredAccount> Accounts::Find(const std::string& id) const {
  const auto accounts = All();
  const auto found = std::ranges::find(accounts, id, &StoredAccount::id);
  return found == accounts.end() ? std::nullopt : std::optional(*found);
}

std::optional<std::string> Accounts::Store(const std::string& connector_key,
                                           const std::string& label, const Cabinet& info) {
  const auto user = info.Get<Text>("userId");
  if (!user) return std::nullopt;

  StoredAccount account = {connector_key, NewUniqueName(), label, info};
  const bool stored = Change([&](auto& accounts) {
    const auto known = std::ranges::find_if(accounts, [&](const StoredAccount& other) {
      return other.connector_key == connector_key && other.info.Get<Text>("userId") == user;
    });
    if (known == accounts.end()) {
      accounts.push_back(account);
    } else {
      // The new id is dropped for the old one, so whatever refers to the account by id still finds
      // it, now with the new label and info.
      account.id = known->id;
      *known = account;
    }
    return true;
  });
  return stored ? std::optional(account.id) : std::nullopt;
}

bool Accounts::SetInfo(const std::string& id, const Cabinet& info) {
  return Change([&](auto& accounts) {
    const auto found = std::ranges::find(accounts, id, &StoredAccount::id);
    if (found != accounts.end()) found->info = info;
    // False for an unknown id also keeps Change from rewriting the file.
    return found != accounts.end();
  });
}

const velmora::HostConnectorRecord& Accounts::RecordOf(const std::string& connector_key) const {
  const Connector* connector = connectors_.Find(connector_key);
  if (!connector) throw std::invalid_argument("there is no connector \"" + connector_key + "\"");
  return *connector->record;
}

// Numbers the accounts within their connector: if the second of three belongs to another one, the
// first and third get the keys "0" and "1", and "count" is 2. With no account the answer is null,
// not an empty cabinet.
HostCabinet Accounts::Load(const std::string& connector_key) {
  Cabinet entries;
  std::int32_t count = 0;
  for (const StoredAccount& account : All()) {
    if (account.connector_key != connector_key) continue;
    entries.Put(std::to_string(count++), Cabinet{{"id", Text{account.id}}, {"info", account.info}});
  }
  return count == 0 ? nullptr : cabinets_.Add({{"count", count}, {"accounts", entries}});
}

bool Accounts::Change(const std::function<bool(std::vector<StoredAccount>&)>& change) {
  auto accounts = ReadAccountFile(file_);
  // Stops at the first failure, so an unreadable file is not overwritten and a refused change
  // writes nothing.
  return accounts && change(*accounts) && WriteAccountFile(file_, *accounts);
}

}  // namespace standin
