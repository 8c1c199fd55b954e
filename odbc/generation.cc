/*
 * Writes a statement's SQL text for one connection into a block of host memory. Generate looks up
 * the tables' index hints, puts the dBASE directory before the table names, builds a dialect from
 * the connection's driver kind and system, and runs the caller's builder with it, a second time if
 * the buffer was too small. EstimateTree can supply the first size for that buffer. The token
 * table is shared by the whole module, so OdbReplaceFunctionTokens changes the statements that are
 * written after it for any connection.
 */
#include "odbc/generation.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "odbc/ansi.h"
#include "odbc/memory.h"
#include "sqlgen/odbc_dialect.h"

namespace qx::odbc {
namespace {

constexpr size_t kNodeEstimate = 12;
constexpr size_t kConstantEstimate = 20;
// Stops the walk in EstimateTree and caps the first attempt in Generate. The second attempt
// multiplies the capped size and may exceed it.
constexpr size_t kLargestEstimate = UINT16_MAX;

sqlgen::SqlTokenTable& ModuleTokens() {
  static sqlgen::SqlTokenTable tokens = sqlgen::SqlTokenTable::Odbc();
  return tokens;
}

// A text constant counts its own bytes, so one of 35 bytes adds 35 and an empty one adds nothing.
// A null text or a constant of another type adds the flat 20, and an unknown kind adds 0.
size_t EstimateNode(HostMemory memory, const ConditionNode& node) {
  if (node.kind == NODE_OPERATOR || node.kind == NODE_COLUMN) return kNodeEstimate;
  if (node.kind != NODE_CONSTANT) return 0;
  const bool has_text = node.type == VARYING_LMBCS && node.is_null == 0;
  return has_text ? memory.Text(node.value.buffer.ref).size() : kConstantEstimate;
}

// The index hints of a statement's tables, in the form that the dialect takes.
class TableHints {
 public:
  // The pointers are taken in a second pass because push_back may move the hints while the vector
  // grows. A table without a hint gets a null pointer, which keeps entry i of the view in step
  // with table i.
  TableHints(const OdbConnection& connection, std::span<const TableRef> tables) {
    for (const TableRef& table : tables) {
      hints_.push_back(connection.hints.Find(connection.memory().Text(table.name)));
    }
    for (const auto& hint : hints_) pointers_.push_back(hint ? &*hint : nullptr);
  }

  std::span<const sqlgen::OdbTableHint* const> view() const { return pointers_; }

 private:
  std::vector<std::optional<sqlgen::OdbTableHint>> hints_;
  std::vector<const sqlgen::OdbTableHint*> pointers_;
};

// Puts a directory before the names of tables, for as long as it lives.
class TablePaths {
 public:
  TablePaths() = default;
  // A copy would put the same names back a second time, and from blocks that it does not own.
  TablePaths(const TablePaths&) = delete;
  TablePaths& operator=(const TablePaths&) = delete;

  // Runs when the scope is left by an exception too. The body comes before the destruction of
  // `changes_`, so no table still refers to a path when its block goes.
  ~TablePaths() {
    for (const Change& change : changes_) change.table->name = change.own_name;
  }

  void OdbQualifyDirectoryTables(const HostServices& host, const std::string& directory,
                                 std::span<TableRef> tables) {
    for (TableRef& table : tables) {
      char* name = HostMemory(host).Lock<char>(table.name);
      if (name == nullptr) continue;
      // Cuts at the first dot, in the host's own memory: "ORDERS.DBF" becomes "ORDERS", and with
      // the directory "C:\DATA\" the path is "C:\DATA\ORDERS". A name without a dot gets its own
      // NUL written again.
      name[std::strcspn(name, ".")] = '\0';
      // The old reference must be saved before the table's name is replaced, and the new one is
      // taken from the block that `changes_` now keeps alive.
      changes_.push_back({&table, table.name, OdbHostCopy(host, directory + name)});
      table.name = changes_.back().path.ref();
    }
  }

 private:
  struct Change {
    TableRef* table;
    HostRef own_name;
    HostBlock path;
  };

  std::vector<Change> changes_;
};

// In LMBCS and with its separator; empty where tables are not named by their paths.
std::string DirectoryOfTables(const OdbConnection& connection) {
  if (!connection.is_dbase() || connection.database_name.empty()) return "";
  return OdbToLmbcs(connection.database_name) + '\\';
}

// Holds the connection by pointer and by reference, so it must not outlive it. An empty type name
// tells that the source has no type for the definition.
sqlgen::Connection ViewForGenerator(const OdbConnection& connection) {
  return {.host = &connection.host,
          .host_product = connection.link.instance().host_product,
          .to_native = OdbLmbcsToAnsi,
          .type_name = [&connection](uint8_t type) {
            const TypeRow* row = connection.types.FindForDefinition(type);
            return row != nullptr ? std::string(row->name) : "";
          }};
}

// Only where the system is known can a backslash in a text be trusted to stay itself.
sqlgen::OdbcDialect::Backslash BackslashOf(const OdbConnection& connection) {
  using Backslash = sqlgen::OdbcDialect::Backslash;
  // A driver of a known kind settles the matter, whatever system was found. The system counts for
  // the other drivers only.
  if (connection.driver_kind != DriverKind::kOther) return Backslash::kPlain;
  switch (connection.system) {
    case SourceSystem::kSqlite:
      return Backslash::kPlain;
    case SourceSystem::kPostgres:
      return Backslash::kEscape;
    case SourceSystem::kMariaDb:
      return Backslash::kHexadecimal;
    default:
      return Backslash::kUnknown;
  }
}

// How a source reads names: a name stays a name only in a quote that the source reads as nothing
// else, and where the source is not known, nothing that any source reads as more than a name is
// written without quotes.
struct Naming {
  std::optional<char> quote;
  const sqlgen::NameRules* rules = &sqlgen::kAnySourcesNames;
};

Naming NamingOf(const OdbConnection& connection) {
  // Drivers of a known kind get no quote and the strictest rules too, although BackslashOf does
  // take their backslashes as plain.
  if (connection.driver_kind != DriverKind::kOther) return {};
  switch (connection.system) {
    case SourceSystem::kPostgres:
      return {'"', &sqlgen::kPostgresNames};
    case SourceSystem::kSqlite:
      return {'`', &sqlgen::kSqliteNames};
    case SourceSystem::kMariaDb:
      return {'`', &sqlgen::kMariaDbNames};
    default:
      return {};
  }
}

struct GenerationFailure {
  sqlgen::GenCode code;
  std::string_view why;
};

// Each text completes the sentence that WhyNotWritten begins, so it has no capital and no full
// stop. A code without a row is told as "it is not well formed".
constexpr GenerationFailure kGenerationFailures[] = {
    {sqlgen::GEN_BAD_OPERATOR, "it holds an operator that has no SQL"},
    {sqlgen::GEN_BAD_NODE_KIND, "it holds an unknown kind of node or item"},
    {sqlgen::GEN_BUFFER_FULL, "it, or a text in it, is too long"},
    {sqlgen::GEN_NUMBER_FORMAT, "a number or a date in it cannot be written"},
    {sqlgen::GEN_BAD_OPERAND,
     "an operand is missing, or is a value of a type that SQL has no constant for"},
    {sqlgen::GEN_CONVERSION,
     "a name is no name, or a text cannot be converted to code page 1252 or holds a backslash that "
     "the source may read as an escape"},
    {sqlgen::GEN_NULL_REFERENCE, "a part is missing, or the data source has no type for a column"},
    {sqlgen::GEN_VARYING_WIDTH, "a column's width cannot be written"},
    {sqlgen::GEN_ODBC_FIXED_WIDTH, "a column's width cannot be written"},
    {sqlgen::GEN_ODBC_NUMBER_WIDTH, "a column's width cannot be written"},
};

// What the generator could not write, for the message. Nothing of the statement has run.
std::string WhyNotWritten(sqlgen::GenCode code) {
  const auto* failure = std::ranges::find(kGenerationFailures, code, &GenerationFailure::code);
  const std::string_view why =
      failure != std::end(kGenerationFailures) ? failure->why : "it is not well formed";
  return "The statement cannot be written: " + std::string(why) + ".";
}

}  // namespace

// The limit also ends the walk of a tree that has a cycle, which the generator then refuses.
size_t EstimateTree(HostMemory memory, HostRef nodes, int16_t root) {
  // Walks with its own stack instead of recursion, so a deep tree cannot exhaust the call stack.
  // An operator over a column and a number gives 12 + 12 + 20 = 44. `root` and the operands that
  // are not negative must be indexes within the array.
  const auto* array = memory.Lock<const ConditionNode>(nodes);
  if (array == nullptr) return 0;
  size_t size = 0;
  std::vector<int16_t> pending = {root};
  // Each operator adds 12, so a cycle ends after at most 5462 of them. The test comes before the
  // addition, so the last node can carry the result past the limit.
  while (!pending.empty() && size < kLargestEstimate) {
    const ConditionNode& node = array[pending.back()];
    pending.pop_back();
    size += EstimateNode(memory, node);
    if (node.kind != NODE_OPERATOR) continue;
    for (const int16_t operand : node.value.op.operands) {
      // A negative index marks an operand that is absent.
      if (operand >= 0) pending.push_back(operand);
    }
  }
  return size;
}

size_t BoundByHost(const HostServices& host, size_t size) {
  return std::min<size_t>(size, host.max_allocation);
}

HostBlock Generate(OdbConnection& connection, std::span<TableRef> tables, BufferPlan plan,
                   const Builder& build) {
  // Must come before the names become paths: a hint is kept under a bare table name, which a path
  // would not match.
  const TableHints hints(connection, tables);
  const std::string directory = DirectoryOfTables(connection);
  // Declared outside the condition so that the paths last through both attempts.
  TablePaths paths;
  if (!directory.empty()) paths.OdbQualifyDirectoryTables(connection.host, directory, tables);
  const Naming naming = NamingOf(connection);
  const sqlgen::OdbcDialect dialect(
      ViewForGenerator(connection), ModuleTokens(),
      {.standard_literals = connection.driver_kind == DriverKind::kOther,
       .truth_words = connection.system == SourceSystem::kMariaDb,
       .backslash = BackslashOf(connection),
       .name_quote = naming.quote,
       .name_rules = naming.rules,
       .upper_case_names = connection.is_dbase(),
       .directory = directory,
       .hints = hints.view()});

  HostBlock text(connection.host);
  const auto attempt = [&](size_t size) {
    // Frees the first block before the larger one is requested, so the host need not hold both at
    // once.
    text.Reset();
    text = OdbHostAlloc(connection.host, size);
    return build(dialect, {text.data<char>(), text.size()});
  };
  const size_t size = std::min(plan.size, kLargestEstimate);
  sqlgen::GenCode code = attempt(size);
  // Other failures do not depend on the room and are not tried again. `build` starts from the
  // beginning each time, so it must bear a second call. A plan of 144 bytes with the default
  // factor gets 288 here.
  if (code == sqlgen::GEN_BUFFER_FULL && plan.retry_factor > 1) {
    code = attempt(size * plan.retry_factor);
  }
  if (code != sqlgen::GEN_OK) connection.Refuse(RC_GENERAL_FAILURE, WhyNotWritten(code));
  return text;
}

void OdbReplaceFunctionTokens(const DriverSettings& settings) {
  for (const DriverSettings::Entry& entry : settings.ListedEntries("functions", "change")) {
    ModuleTokens().Replace(entry.name, entry.value);
  }
}

}  // namespace qx::odbc
