/*
 * Answers the info subcommand: it asks the program for its host, which loads the module on first
 * use, and prints the module's name, its version text and one line for each connector.
 */
#include <iostream>

#include "standin/apps/host/commands.h"

namespace standin {
namespace {

void PrintInfo(Host& host) {
  const Extension& extension = *host.extension();
  const Dictionary& texts = host.resources().DictionaryOf(extension.module());
  // A module without this text is printed by its name alone.
  const auto version = texts.find("IDS_REAL_VERSION");
  std::cout << extension.name() << (version == texts.end() ? "" : " " + version->second) << '\n';

  for (const Connector& connector : host.connectors().all()) {
    std::cout << "  " << connector.key << ": " << connector.display_name
              << (host.connectors().IsEnabled(connector) ? "" : " (disabled)") << '\n';
  }
}

}  // namespace

void AddInfoCommand(CLI::App& app, Program& program) {
  app.add_subcommand("info", "Show the module's name, version and connectors")
      ->callback([&program] { PrintInfo(program.host()); });
}

}  // namespace standin
