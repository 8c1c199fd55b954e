#include "standins/tds/client.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "standins/tds/channel.h"
#include "standins/tds/conversions.h"
#include "standins/tds/dialect.h"
#include "standins/tds/login.h"
#include "standins/tds/reply.h"
#include "standins/tds/ucs2.h"
#include "standins/users/users.h"

namespace qx::tds {
namespace {

using sqlite::Database;
using sqlite::Token;

constexpr std::chrono::milliseconds kLockWait{2000};
constexpr int64_t kTakesNull = 0x08;  // In the status of syscolumns.

constexpr const char* kSetup[] = {
    "PRAGMA journal_mode = WAL",
    "PRAGMA case_sensitive_like = ON",
    "CREATE TEMP TABLE sysdatabases (name varchar(30))",
    "CREATE TEMP TABLE sysobjects "
    "(name varchar(255) COLLATE NOCASE, id int, uid smallint, type char(2))",
    "CREATE TEMP TABLE syscolumns (name varchar(255) COLLATE NOCASE, id int, colid smallint, "
    "status tinyint, type tinyint, length tinyint)",
};

ServerError ErrorOf(const sqlite::Error& error) {
  using Kind = sqlite::Error::Kind;
  if (std::optional<ServerError> raised = ServerErrorIn(error)) return std::move(*raised);
  const std::string subject = "'" + error.subject() + "'.";
  switch (error.kind()) {
    case Kind::kSyntax:
      return {ErrorNumber::kSyntax, "Incorrect syntax near " + subject};
    case Kind::kNoColumn:
      return {ErrorNumber::kNoColumn, "There is no column " + subject};
    case Kind::kNoTable:
      return {ErrorNumber::kNoTable, "There is no table " + subject};
    case Kind::kCheckFailed:
      return {ErrorNumber::kConstraint, "The statement conflicted with the constraint " + subject};
    case Kind::kNullValue:
      return {ErrorNumber::kNullValue, "No null is allowed in " + subject};
    case Kind::kDuplicateKey:
      return {ErrorNumber::kDuplicateKey, "The key is in use in " + subject};
    case Kind::kAlreadyExists:
      return {ErrorNumber::kAlreadyExists, "There is already an object " + subject};
    case Kind::kLocked:
      return {ErrorNumber::kLocked, "Another connection has locked the database."};
    default:
      return {ErrorNumber::kOther, error.what()};
  }
}

// A 7.x batch is UCS-2, from 7.2 after headers that begin with their whole length.
std::string TextOfBatch(std::string_view body, Version version) {
  if (version == Version::k42) return std::string(body);
  ByteView batch = AsBytes(body);
  if (version >= Version::k72) {
    const size_t headers = batch.size() < sizeof(uint32_t) ? 0 : ReadLe<uint32_t>(batch, 0);
    if (headers < sizeof(uint32_t) || headers > batch.size()) {
      throw ServerError{ErrorNumber::kOther, "The headers of the batch are malformed."};
    }
    batch = batch.subspan(headers);
  }
  std::optional<std::string> text = Iso1FromUcs2(batch);
  if (!text) {
    throw ServerError{ErrorNumber::kOther,
                      "The batch holds a character beyond the server's character set iso_1."};
  }
  return std::move(*text);
}

Database Connect(const std::string& path) {
  Database db(path, Database::IfAbsent::kFail);
  db.WaitWhenLocked(kLockWait);
  const auto user_name = [](sqlite3_context* call, int, sqlite3_value**) {
    sqlite3_result_text(call, "dbo", -1, SQLITE_STATIC);
  };
  sqlite3_create_function(db.get(), "user_name", 1, SQLITE_UTF8, nullptr, user_name, nullptr,
                          nullptr);
  AddServerFunctions(db);
  for (const char* sql : kSetup) db.Run(sql);
  return db;
}

bool ReadsCatalog(Tokens statement) {
  return std::ranges::any_of(statement, [](const Token& token) {
    return token.Is("sysdatabases") || token.Is("sysobjects") || token.Is("syscolumns");
  });
}

class Client {
 public:
  Client(std::filesystem::path home, Version version) : home_(std::move(home)), version_(version) {}

  // Accepts the log-in, in its database if it names one, or refuses it.
  bool LogIn(const Login& login, Channel& channel) {
    Reply reply(version_);
    bool is_accepted = users::IsPasswordOf(home_ / "users", login.user, login.password);
    try {
      if (!is_accepted) {
        throw ServerError{ErrorNumber::kLoginRefused, "The user or the password is wrong."};
      }
      if (!login.database.empty()) ChangeDatabase(login.database, reply);
      reply.AcceptLogin();
    } catch (const sqlite::Error& error) {
      reply.Fail(ErrorOf(error));
      is_accepted = false;
    } catch (const ServerError& error) {
      reply.Fail(error);
      is_accepted = false;
    }
    channel.Send(reply.Finish());
    return is_accepted;
  }

  void RunBatch(std::string_view body, Reply& reply) {
    try {
      for (const std::vector<Token>& statement : ReadBatch(TextOfBatch(body, version_))) {
        Run(statement, reply);
      }
    } catch (const sqlite::Error& error) {
      reply.Fail(ErrorOf(error));
    } catch (const ServerError& error) {
      reply.Fail(error);
    }
  }

 private:
  void Run(Tokens statement, Reply& reply) {
    const Token& verb = statement.front();
    if (verb.Is("USE")) return Use(statement.subspan(1), reply);
    if (verb.Is("SELECT")) return Select(statement, reply);
    if (verb.Is("INSERT") || verb.Is("UPDATE") || verb.Is("DELETE")) {
      db_.Run(sqlite::Join(statement));
      return reply.Done(db_.changes());
    }
    if (verb.Is("BEGIN") || verb.Is("COMMIT") || verb.Is("ROLLBACK")) {
      Transact(verb);
    } else if (!verb.Is("SET")) {
      for (const std::string& sql : Definition(statement)) db_.Run(sql);
    }
    reply.Done();
  }

  // Transactions nest as a count: only the outermost COMMIT ends one, and a ROLLBACK ends them all.
  // Unlike SQL Server, the server takes a COMMIT or ROLLBACK outside a transaction without effect,
  // as a gateway does, since MSSCTL's tests play a gateway on it.
  void Transact(const Token& verb) {
    if (!db_.in_transaction()) open_transactions_ = 0;
    if (verb.Is("BEGIN")) {
      if (open_transactions_++ == 0) db_.Run("BEGIN");
      return;
    }
    if (open_transactions_ == 0) return;
    open_transactions_ = verb.Is("COMMIT") ? open_transactions_ - 1 : 0;
    if (open_transactions_ == 0) db_.Run(verb.Is("COMMIT") ? "COMMIT" : "ROLLBACK");
  }

  static std::vector<std::string> Definition(Tokens statement) {
    const Token& verb = statement.front();
    const bool of_table = statement.size() > 1 && statement[1].Is("TABLE");
    if (of_table && verb.Is("CREATE")) return TranslateCreateTable(statement);
    if (of_table && verb.Is("ALTER")) return TranslateAlterTable(statement);
    if (verb.Is("CREATE") || verb.Is("DROP")) return {sqlite::Join(statement)};
    throw sqlite::Error(sqlite::Error::Kind::kSyntax, "no such statement", verb.text);
  }

  void Use(Tokens operand, Reply& reply) {
    if (operand.size() != 1) {
      const std::string near = operand.empty() ? "USE" : sqlite::Join(operand);
      throw ServerError{ErrorNumber::kSyntax, "Incorrect syntax near '" + near + "'."};
    }
    ChangeDatabase(NameOf(operand.front()), reply);
    reply.Done();
  }

  void ChangeDatabase(const std::string& name, Reply& reply) {
    const std::string previous = database_name_;
    if (name != database_name_ || name.empty()) {
      if (std::ranges::count(DatabaseNames(), name) == 0) {
        throw ServerError{ErrorNumber::kNoDatabase, "There is no database '" + name + "'."};
      }
      if (db_.in_transaction()) {
        throw ServerError{ErrorNumber::kUseInTransaction, "A transaction is open."};
      }
      db_ = Connect(home_ / (name + ".db"));
      database_name_ = name;
    }
    reply.ChangeDatabase(name, previous);
  }

  void Select(Tokens statement, Reply& reply) {
    if (ReadsCatalog(statement)) RefreshCatalog();
    sqlite::Statement query = db_.Prepare(sqlite::Join(statement));
    std::vector<sqlite::Row> rows;
    while (query.Step()) rows.push_back(query.CurrentRow());

    std::vector<ResultColumn> columns;
    for (int i = 0; i < query.column_count(); ++i) {
      const std::optional<ColumnType> declared = ParseColumnType(query.DeclaredType(i));
      // An expression has no name unless it is given one.
      const std::string_view name = query.ColumnName(i);
      const bool is_named = declared || std::ranges::all_of(name, IsAsciiAlnum);
      columns.push_back(
          {std::string(is_named ? name : ""), declared ? *declared : TypeOfValues(rows, i)});
    }
    reply.Result(columns, rows);
  }

  std::vector<std::string> DatabaseNames() const {
    std::vector<std::string> names;
    for (const std::filesystem::path& file : std::filesystem::directory_iterator(home_)) {
      if (file.extension() == ".db") names.push_back(file.stem());
    }
    return names;
  }

  void RefreshCatalog() {
    for (const std::string table : {"sysdatabases", "sysobjects", "syscolumns"}) {
      db_.Run("DELETE FROM " + table);
    }
    for (const std::string& name : DatabaseNames()) {
      db_.Run("INSERT INTO sysdatabases VALUES (?)", {name});
    }
    db_.Run(
        "INSERT INTO sysobjects SELECT name, rowid, 1, iif(type = 'table', 'U', 'V') "
        "FROM main.sqlite_schema WHERE type IN ('table', 'view')");
    for (const sqlite::Row& column : db_.Run("SELECT c.name, o.id, c.cid, c.type, c.\"notnull\" "
                                             "FROM sysobjects o, pragma_table_info(o.name) c")) {
      const ColumnType type =
          ParseColumnType(std::get<std::string>(column[3])).value_or(*ParseColumnType("float"));
      const bool takes_null = std::get<int64_t>(column[4]) == 0;
      const bool has_null_form = takes_null && type.form != Form::kBit;
      const int64_t letter = has_null_form ? static_cast<uint8_t>(type.form) : type.fixed_letter;
      constexpr int64_t kPointerLength = 16;
      db_.Run("INSERT INTO syscolumns VALUES (?, ?, ?, ?, ?, ?)",
              {column[0], column[1], column[2], takes_null ? kTakesNull : 0, letter,
               type.is_long() ? kPointerLength : type.length});
    }
  }

  std::filesystem::path home_;
  Version version_;
  std::string database_name_;
  Database db_ = Connect(":memory:");
  int open_transactions_ = 0;
};

// A 7.x client may ask before its log-in what the server offers.
std::optional<Login> ReceiveLogin(Channel& channel) {
  std::optional<Message> message = channel.Receive();
  if (message && message->type == MessageType::kPrelogin) {
    channel.Send(AnswerPrelogin());
    message = channel.Receive();
  }
  if (!message) return std::nullopt;
  if (message->type == MessageType::kLogin) return ReadLogin42(message->body);
  if (message->type == MessageType::kLogin7) return ReadLogin7(message->body);
  return std::nullopt;
}

}  // namespace

void ServeClient(int socket, const std::filesystem::path& home) {
  Channel channel(socket);
  const std::optional<Login> login = ReceiveLogin(channel);
  if (!login) return;
  Client client(home, login->version);
  if (!client.LogIn(*login, channel)) return;
  while (const std::optional<Message> message = channel.Receive()) {
    Reply reply(login->version);
    if (message->type == MessageType::kAttention) {
      reply.AcknowledgeAttention();
    } else if (message->type == MessageType::kQuery) {
      client.RunBatch(message->body, reply);
    } else {
      return;
    }
    channel.Send(reply.Finish());
  }
}

}  // namespace qx::tds
