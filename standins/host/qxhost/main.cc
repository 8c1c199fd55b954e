// qxhost: the least program that can stand in for a host.

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "standins/host/qxhost/commands.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadUsage = 2;

int Run(int argc, char** argv) {
  CLI::App app("Runs the Quarrix components as a host program would.", "qxhost");
  app.require_subcommand(1);
  qx::qxhost::AddSpellCommand(app);
  qx::qxhost::AddDatabaseCommands(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kExitSuccess : kExitBadUsage;
  }
  return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    std::cerr << "qxhost: " << failure.what() << '\n';
    return kExitFailure;
  }
}
