/*
 * Takes one document through a session of the host: it opens the document from the account, shows
 * it, picks the named items in order, then closes what is open. PickEach stops at the first item
 * that fails, so later ones are not tried, and PickItems holds that failure back until the closing
 * is done. Errors leave the command's callback as exceptions.
 */
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "standin/apps/host/commands.h"
#include "standin/host/documents/local_copies.h"
#include "standin/host/documents/views.h"

namespace standin {
namespace {

constexpr char kPrefix[] = "Cirrolink:";

struct MenuArguments {
  std::string document;
  std::vector<std::string> items;
};

// "SPCheckIn" stands for "Cirrolink:SPCheckIn". "Save" is the host's own.
std::string ItemName(const std::string& item) {
  return item.starts_with(kPrefix) || item == "Save" ? item : kPrefix + item;
}

void PickEach(Host& host, const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    const std::string name = ItemName(item);
    std::cerr << "-- " << name << '\n';
    if (name == "Save") {
      if (const velmora::ErrorCode error = ActiveDocument(host).Save()) {
        throw std::runtime_error("cannot save: " + Describe(error));
      }
      continue;
    }
    // Asked before Pick, so that a disabled item and one that does nothing here give different
    // messages.
    if (!host.workspace().IsEnabled(name)) throw std::runtime_error(name + " is disabled");
    if (!host.workspace().Pick(name)) {
      throw std::runtime_error(name + " does nothing for this document");
    }
  }
}

void PickItems(Program& program, const MenuArguments& arguments) {
  Host& host = program.host();
  const auto location = AccountLocation::Parse(arguments.document);
  if (!location) throw std::runtime_error("\"" + arguments.document + "\" is not ACCOUNT:/PATH");
  const RemoteAccount account = FindAccount(host, location->account_id);
  auto document = account.Open(location->location);
  if (!document) {
    throw std::runtime_error("cannot open " + arguments.document + ": " +
                             program.Explain(document.error()));
  }
  // The document is moved to the host, so it must not be used here afterwards.
  ShowDocument(host, std::move(*document));

  // However the items end, every window is closed as a user closes it, check-in prompt and all,
  // and only then is the first failure told: the document may be checked out by now.
  std::exception_ptr failure;
  try {
    PickEach(host, arguments.items);
  } catch (...) {
    failure = std::current_exception();
  }
  // Asks anew after each close, so that it goes on until no document is active, whether the items
  // left none, one or several.
  while (host.workspace().active()) {
    const velmora::ErrorCode error = CloseActiveDocument(host);
    // A failure that is already kept takes precedence, and a later close error is dropped.
    if (error && !failure) {
      failure = std::make_exception_ptr(std::runtime_error("cannot close: " + Describe(error)));
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

void AddMenuCommand(CLI::App& app, Program& program) {
  // Shared with the callback, since the parser fills it in and runs the callback after this
  // function has returned.
  const auto arguments = std::make_shared<MenuArguments>();
  CLI::App* command = app.add_subcommand(
      "menu", "Open a document, pick items of the SharePoint submenu in turn, and close it");
  command->add_option("DOCUMENT", arguments->document, "ACCOUNT:/PATH")->required();
  command->add_option("ITEM", arguments->items,
                      "SPCheckOut, SPCheckIn, SPDiscardCheckOut, SPPrepDocProps, or Save");
  command->callback([&program, arguments] { PickItems(program, *arguments); });
}

}  // namespace standin
