// Each function adds its commands to the program. A command that fails throws a std::exception
// whose text is one line for the user.

#pragma once

#include "standin/apps/host/program.h"

namespace standin {

void AddAccountCommands(CLI::App& app, Program& program);
void AddFileCommands(CLI::App& app, Program& program);
void AddInfoCommand(CLI::App& app, Program& program);
void AddMenuCommand(CLI::App& app, Program& program);

}  // namespace standin
