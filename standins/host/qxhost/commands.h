// The commands of qxhost. Each Add function declares its commands on the command line; a command
// does its work in its callback, and reports a failure by throwing a std::exception whose text is
// meant for the user.

#pragma once

namespace CLI {
class App;
}

namespace qx::qxhost {

void AddSpellCommand(CLI::App& app);

// The commands that run a database driver, and the options that choose it.
void AddDatabaseCommands(CLI::App& app);

}  // namespace qx::qxhost
