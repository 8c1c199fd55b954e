// The command line of the commands that run a driver.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/ascii.h"
#include "standins/host/qxhost/actions.h"
#include "standins/host/qxhost/commands.h"
#include "standins/host/qxhost/schema.h"
#include "standins/host/qxhost/terminal.h"

namespace qx::qxhost {
namespace {

// The exit codes named here are those that main.cc returns, so the two must change together.
constexpr const char* kFooter =
    R"(Text is UTF-8, dates are ISO 8601, and an empty field is null. The password comes
from QXHOST_PASSWORD. The exit code is 0, or 1 after a failure, or 2 for bad usage.

For PDXDRV, --database, --option (the network directory) and --setup (its default) are
directories, native or DOS. There `like` matches a prefix, = ignores case, a blank compares
as 0, and `sql` is not supported.)";

struct Comparison {
  std::string_view sign;
  int16_t op;
};

// ConditionsOf lowers the typed sign before it looks here, so the signs must stay in lower case;
// LIKE then finds like.
constexpr Comparison kComparisons[] = {{"=", OP_EQ},     {"<>", OP_NEQ}, {"<", OP_LT},
                                       {">", OP_GT},     {"<=", OP_LTE}, {">=", OP_GTE},
                                       {"like", OP_LIKE}};

// All that the command line gives. Only one command runs, so they can share it.
struct Arguments {
  Settings settings;
  std::string table;
  std::string text;
  std::vector<std::string> columns;
};

using Action = std::function<void(Session&)>;

// Checks a command's arguments, before anything is opened, and gives what the command is to do.
using Planner = std::function<Action(const CLI::App& command)>;

// CLI11 gives the words of all the --where options in one flat list, three to a condition: two
// conditions give six words, read from 0 and from 3. Without a --where the list is empty, and so
// is the result. The command must come from AddOnRows, since get_option throws for an option that
// was not added.
std::vector<Condition> ConditionsOf(const CLI::App& command) {
  const std::vector<std::string>& words = command.get_option("--where")->results();
  std::vector<Condition> conditions;
  for (size_t i = 0; i + 2 < words.size(); i += 3) {
    const std::string sign = AsciiLower(words[i + 1]);
    const auto* comparison = std::ranges::find(kComparisons, sign, &Comparison::sign);
    if (comparison == std::end(kComparisons)) {
      throw UsageError("--where: " + sign + " is none of = <> < > <= >= like");
    }
    // PDXDRV would let every row pass.
    if (Trim(words[i + 2], " \t\r\n\v\f").empty()) throw UsageError("--where: the value is blank");
    // Only the test above trims; the value goes on with its blanks.
    conditions.push_back({words[i], comparison->op, words[i + 2]});
  }
  return conditions;
}

// Pairs up the flat list: --set A 1 --set B 2 gives four words and two values. An empty second
// word is kept, as it stands for null.
std::vector<NewValue> NewValuesOf(const CLI::App& command) {
  const std::vector<std::string>& words = command.get_option("--set")->results();
  std::vector<NewValue> values;
  for (size_t i = 0; i + 1 < words.size(); i += 2) values.push_back({words[i], words[i + 1]});
  return values;
}

// An option that takes `count` words as they are, and may be repeated.
CLI::Option* AddWordsOption(CLI::App& command, const std::string& name, int count,
                            const std::string& words, const std::string& help) {
  // TakeAll joins the words of repeated uses into one list. ConditionsOf and NewValuesOf step
  // through it by 3 and by 2, so those steps must agree with the `count` given here.
  return command.add_option(name, help)
      ->type_size(count)
      ->type_name(words)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Registers the commands with CLI11 and holds what they parse into. The options point into given_,
// and parsing happens after AddDatabaseCommands has returned, so each callback holds a share of
// this object to keep it alive. A shared_ptr must therefore own it before Add is called;
// shared_from_this throws otherwise, which also rules out adding commands in the constructor.
class DatabaseCommands : public std::enable_shared_from_this<DatabaseCommands> {
 public:
  explicit DatabaseCommands(CLI::App& app) : app_(app) {}

  void AddOptions();
  void AddCatalogCommands();
  void AddRowCommands();
  void AddTextCommands();

 private:
  enum class Needs { kDriver, kDatabase };

  CLI::App& Add(const std::string& name, const std::string& help, const Planner& plan,
                Needs needs = Needs::kDatabase);
  CLI::App& AddOnTable(const std::string& name, const std::string& help, const Planner& plan);
  CLI::App& AddOnRows(const std::string& name, const std::string& help, const Planner& plan);
  void Run(const Action& action, Needs needs);

  CLI::App& app_;
  Arguments given_;
};

// For a command with nothing to check beyond what CLI11 does. An action that uses given_ reads it
// through `this` when it runs, after parsing, and not when the command is added.
Planner Simply(const Action& action) {
  return [action](const CLI::App&) { return action; };
}

void DatabaseCommands::AddOptions() {
  Settings& settings = given_.settings;
  app_.add_option("--driver", settings.driver, "PDXDRV (the default), ODBCDRV, IFXDRV or DBCORE")
      ->type_name("NAME");
  app_.add_option("--database", settings.database, "For PDXDRV, by default the current directory");
  app_.add_option("--user", settings.user, "The user's name")->type_name("NAME");
  app_.add_option("--setup", settings.setup, "The setup text for opening the driver");
  app_.add_option("--option", settings.option, "The option text for opening the database");
  app_.footer(kFooter);
  // No option sets the password, so the environment is its only source. getenv gives null for an
  // unset variable, and the password then stays empty.
  if (const char* password = std::getenv("QXHOST_PASSWORD")) settings.password = password;
}

void DatabaseCommands::AddCatalogCommands() {
  Add("databases", "List the databases", Simply(PrintDatabases), Needs::kDriver);
  Add("tables", "List the tables", Simply(PrintTables));
  AddOnTable("columns", "List a table's columns",
             Simply([this](Session& session) { PrintColumns(session, given_.table); }));

  // The definitions are parsed in the plan, so a bad one is reported as bad usage before a driver
  // is loaded. The action keeps its own copy of the result.
  const Planner create = [this](const CLI::App&) {
    std::vector<host::NewColumn> columns;
    for (const std::string& definition : given_.columns) {
      columns.push_back(ParseColumn(definition, given_.settings.IsParadox()));
    }
    return [this, columns](Session& session) { CreateTable(session, given_.table, columns); };
  };
  AddOnTable("create", "Create a table", create)
      .add_option("COLUMN", given_.columns,
                  "NAME:TYPE[:WIDTH][:key]; TYPE is text, double, short, long, date or datetime")
      ->required();
  AddOnTable("drop", "Delete a table",
             Simply([this](Session& session) { DropTable(session, given_.table); }));
}

void DatabaseCommands::AddRowCommands() {
  AddOnTable("insert", "Add the rows of CSV on standard input, whose header names the columns",
             Simply([this](Session& session) { InsertRows(session, given_.table); }));

  const Planner select = [this](const CLI::App& command) {
    return [this, rows = Rows{given_.table, ConditionsOf(command)}](Session& session) {
      SelectRows(session, rows, given_.columns);
    };
  };
  // Without allow_extra_args(false) the list option would go on taking words: in `select --columns
  // A,B ORDERS` it would swallow the table's name.
  AddOnRows("select", "Print rows as CSV with a header", select)
      .add_option("--columns", given_.columns, "The columns to print; by default all")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->type_name("A,B");

  const Planner update = [this](const CLI::App& command) {
    return [rows = Rows{given_.table, ConditionsOf(command)},
            values = NewValuesOf(command)](Session& session) { UpdateRows(session, rows, values); };
  };
  AddWordsOption(AddOnRows("update", "Change rows", update), "--set", 2, "COLUMN VALUE",
                 "A new value; an empty one is null")
      ->required();

  // --where is optional, as it is for select and update; without it DeleteRows gets an empty list
  // of conditions.
  AddOnRows("delete", "Delete rows", [this](const CLI::App& command) {
    return [rows = Rows{given_.table, ConditionsOf(command)}](Session& session) {
      DeleteRows(session, rows);
    };
  });
}

void DatabaseCommands::AddTextCommands() {
  Add("sql", "Run a statement in the database's own SQL, and print its rows",
      Simply([this](Session& session) { RunSql(session, given_.text); }))
      .add_option("TEXT", given_.text)
      ->required();
  Add("command", "Run one of the driver's own commands",
      Simply([this](Session& session) { RunCommand(session, given_.text); }))
      .add_option("TEXT", given_.text)
      ->required();
}

CLI::App& DatabaseCommands::Add(const std::string& name, const std::string& help,
                                const Planner& plan, Needs needs) {
  // fallthrough lets the main program's options follow the command, as in `tables --driver
  // ODBCDRV`.
  CLI::App* command = app_.add_subcommand(name, help)->fallthrough();
  command->callback([self = shared_from_this(), command, plan, needs] {
    try {
      // The plan is made first, as an argument, so its checks end before Run opens a session. A
      // UsageError becomes a ParseError of CLI11, for which main returns 2; a std::runtime_error
      // passes through and gives 1.
      self->Run(plan(*command), needs);
    } catch (const UsageError& error) {
      throw CLI::ValidationError(error.what());
    }
  });
  return *command;
}

CLI::App& DatabaseCommands::AddOnTable(const std::string& name, const std::string& help,
                                       const Planner& plan) {
  CLI::App& command = Add(name, help, plan);
  // Added before a caller can add its own, so TABLE is the first positional argument and COLUMN
  // comes after it.
  command.add_option("TABLE", given_.table)->required();
  return command;
}

CLI::App& DatabaseCommands::AddOnRows(const std::string& name, const std::string& help,
                                      const Planner& plan) {
  CLI::App& command = AddOnTable(name, help, plan);
  AddWordsOption(command, "--where", 3, "COLUMN OP VALUE",
                 "A condition that the rows meet; OP is one of = <> < > <= >= like");
  return command;
}

// Close stands outside the try, so it runs after a success and after a closed output alike, and
// its own failure still fails the command. Other exceptions skip it and leave the session to its
// destructor.
void DatabaseCommands::Run(const Action& action, Needs needs) {
  CatchSignals();
  Session session(given_.settings);
  if (needs == Needs::kDatabase) session.OpenDatabase();
  try {
    action(session);
    FlushOutput();
  } catch (const OutputClosed&) {
    // The reader has all that it wanted.
  }
  session.Close();
}

}  // namespace

void AddDatabaseCommands(CLI::App& app) {
  const auto commands = std::make_shared<DatabaseCommands>(app);
  commands->AddOptions();
  commands->AddCatalogCommands();
  commands->AddRowCommands();
  commands->AddTextCommands();
}

}  // namespace qx::qxhost
