// Who made each table and view. A name may be qualified by its creator, as in ANN.PARTS; the
// requester keeps the creators in a table of its own beside the user's, out of the catalog.

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "standins/sqlite/sqlite.h"
#include "standins/sqlite/tokens.h"

namespace qx::requester {

// As SQL names it, and as the catalog of SQLite holds its name.
inline constexpr const char* kCreatorsTable = "\"REQUESTER$CREATORS\"";
inline constexpr const char* kCreatorsTableName = "'REQUESTER$CREATORS'";

// An authorization name as the server keeps it: a word in capitals, a quoted name as it stands.
std::string AuthorizationName(const sqlite::Token& name);

class Creators {
 public:
  // Makes the table of creators in a database that has none.
  explicit Creators(const sqlite::Database& db);

  std::optional<std::string> Of(std::string_view table) const;
  void Record(std::string_view table, std::string_view creator) const;
  void Forget(std::string_view table) const;

  // The statement with each qualifier that names the creator of the table after it taken away,
  // since SQLite would read it as a database. Other qualifiers of a table stay, and fail as a
  // table that is not there; a column whose creator and table are no table throws a Failure.
  std::vector<sqlite::Token> Resolve(std::vector<sqlite::Token> statement) const;

 private:
  const sqlite::Database& db_;
};

}  // namespace qx::requester
