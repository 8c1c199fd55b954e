// qxhost: the least program that can stand in for a host.

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "standins/host/qxhost/commands.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitBadUsage = 2;

// Without a command the parser says only that one is required, even if it is merely misspelled.
std::string DescribeBadUsage(const CLI::App* app, const CLI::Error& error) {
  const std::vector<std::string> unknown = app->remaining();
  const bool lacks_command = app->get_subcommands().empty() && !unknown.empty();
  const std::string reason =
      lacks_command ? unknown.front() + " is no command or option" : error.what();
  return "qxhost: " + reason + "\nRun with --help for more information.\n";
}

int Run(int argc, char** argv) {
  CLI::App app("Runs the Quarrix components as a host program would.", "qxhost");
  app.require_subcommand(1);
  app.failure_message(DescribeBadUsage);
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
