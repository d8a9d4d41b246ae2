// velmora-host: loads the module and does what the host application would do to reach one of its
// entry points.

#include <cstdlib>
#include <iostream>

#include "standin/apps/host/commands.h"

namespace {

int Run(int argc, char** argv, standin::Interruption& interruption) {
  CLI::App app("Drives the Cirrolink module from the command line, as Velmora would.",
               "velmora-host");
  app.require_subcommand(1);
  app.fallthrough();  // Global options may also follow the command.

  standin::Program program(app, interruption);
  standin::AddInfoCommand(app, program);
  standin::AddAccountCommands(app, program);
  standin::AddFileCommands(app, program);
  standin::AddMenuCommand(app, program);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {
    return app.exit(help);
  }
  program.Finish();
  if (!std::cout.flush()) throw std::runtime_error("cannot write to standard output");
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  // Static, since its watch goes on until the program's last moment.
  static standin::Interruption interruption;
  int status = EXIT_FAILURE;
  try {
    status = Run(argc, argv, interruption);
  } catch (const std::exception& error) {
    std::cerr << "velmora-host: " << error.what() << '\n';
  }
  interruption.EndIfHappened();
  return status;
}
