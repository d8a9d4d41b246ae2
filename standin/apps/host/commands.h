// Each function adds its commands to the program. A command that fails throws a std::exception
// whose text is one line for the user.

#pragma once

#include "standin/apps/host/program.h"

namespace standin {

void AddAccountCommands(CLI::App& app, Program& program);
void AddFileCommands(CLI::App& app, Program& program);
void AddInfoCommand(CLI::App& app, Program& program);
void AddMenuCommand(CLI::App& app, Program& program);

// What a user is told of an error: that a service cannot be reached, when the host has found no
// connection to one during the command, and otherwise what the host says of the code.
std::string Explain(Host& host, velmora::ErrorCode error);

}  // namespace standin
