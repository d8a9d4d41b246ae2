// velmora-host: loads the module and does what the host application would do to reach one of its
// entry points.

#include <cstdlib>
#include <iostream>

#include "standin/apps/host/commands.h"

namespace {

int Run(int argc, char** argv) {
  CLI::App app("Drives the Cirrolink module from the command line, as Velmora would.",
               "velmora-host");
  app.require_subcommand(1);
  app.fallthrough();  // Global options may also follow the command.

  standin::Program program(app);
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
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "velmora-host: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
