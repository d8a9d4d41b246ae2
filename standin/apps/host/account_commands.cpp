#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "standin/apps/host/commands.h"

namespace standin {
namespace {

struct NewAccount {
  std::string connector_key;
  std::string site;
  std::string name;
};

// The preferences that the module asked for in vain which name an application's client, as
// "Cirrolink/BoxClientId and Cirrolink/BoxClientSecret".
std::string ClientPreferences(Host& host) {
  std::vector<std::string> names;
  for (const std::string& name : host.settings().unset_preferences_asked()) {
    if (name.starts_with("Cirrolink/") && name.find("Client") != std::string::npos) {
      names.push_back(name);
    }
  }
  if (names.empty()) return "the id of a registered application";
  std::string text = names.front();
  for (std::size_t i = 1; i < names.size(); ++i) {
    text += (i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  return text;
}

void AddAccount(Program& program, const NewAccount& account) {
  Host& host = program.host();
  const Connector* connector = host.connectors().Find(account.connector_key);
  if (connector && !host.connectors().IsEnabled(*connector)) {
    throw std::runtime_error("the connector \"" + connector->key + "\" is disabled");
  }
  // Velmora asks for the site before it calls the module.
  if (account.connector_key == "sharepoint" && account.site.empty()) {
    throw std::runtime_error("a SharePoint account needs --site, the address of its site");
  }
  Cabinet parameters;
  if (!account.site.empty()) parameters.Put("sharepointSite", Text{account.site});
  if (!account.name.empty()) parameters.Put("connectorDisplayName", Text{account.name});

  const auto id = host.accounts().Add(account.connector_key, parameters);
  if (!id && host.web().refused_sign_in_without_client()) {
    throw std::runtime_error("no account was added: the sign-in needs " + ClientPreferences(host) +
                             "; give each with --pref");
  }
  if (!id && !host.web().unreached_host().empty()) {
    throw std::runtime_error("no account was added: " + program.Explain(velmora::kFileErrorIo));
  }
  if (!id) throw std::runtime_error("no account was added");
  std::cout << *id << '\n';
}

void PrintAccounts(Host& host) {
  const auto accounts = ReadAccountFile(host.accounts().file());
  if (!accounts) throw std::runtime_error("cannot read " + host.accounts().file().string());
  for (const StoredAccount& account : *accounts) {
    std::cout << account.connector_key << '\t' << account.id << '\t' << account.label << '\n';
  }
}

}  // namespace

void AddAccountCommands(CLI::App& app, Program& program) {
  const auto account = std::make_shared<NewAccount>();
  CLI::App* add = app.add_subcommand("add-account", "Sign in, and print the new account's id");
  add->add_option("KEY", account->connector_key, "The connector, as \"info\" lists it")->required();
  add->add_option("--site", account->site, "The SharePoint site")->type_name("URL");
  add->add_option("--name", account->name, "What to call that site's account")->type_name("NAME");
  add->callback([&program, account] { AddAccount(program, *account); });

  app.add_subcommand("accounts", "List the accounts: connector, id and label")
      ->callback([&program] { PrintAccounts(program.host()); });
}

}  // namespace standin
