// The SQL that ODBCDRV writes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sqlgen/dialect.h"

namespace qx::sqlgen {

// The index that the dBASE driver is to use for a table: " (/tag)" or " (file/USE)".
struct OdbTableHint {
  enum class Kind : int16_t { kIndexTag = 1, kIndexFile = 2 };

  std::string_view text;  // LMBCS.
  Kind kind = Kind::kIndexTag;
  // For index files: how many words `text` has, and after which of them, from 1, USE is written.
  int16_t word_count = 1;
  int16_t use_position = 1;
};

// Raises the letters of ASCII and of LMBCS group 1 in place.
void OdbUpperName(char* name);

class OdbcDialect : public Dialect {
 public:
  // What the source makes of a backslash in a quoted text.
  enum class Backslash : uint8_t {
    kPlain,   // Itself, whatever the settings.
    kEscape,  // An escape, or itself, by a setting that a command may change; PostgreSQL.
    // The same, with no form of text that holds whatever the setting: a text that holds one is
    // written in hexadecimal, as bytes of code page 1252; MariaDB.
    kHexadecimal,
    kUnknown,  // A text that holds one is refused.
  };

  struct Options {
    // The source takes ODBC's escapes for dates, and a quoted digit for a truth value. Otherwise it
    // gets dBASE's {03/15/1994}, T and F.
    bool standard_literals = true;
    // With standard literals, TRUE and FALSE in place of the quoted digit: MariaDB's BIT takes no
    // text, while PostgreSQL takes those words for no type but its own boolean.
    bool truth_words = false;
    Backslash backslash = Backslash::kPlain;
    // The quote that the source reads as nothing but a name: a double quote for PostgreSQL, a
    // backquote for MariaDB, whose double quote may be a text's, and for SQLite, which takes a
    // double-quoted name that is no column's for a text. None for a source whose quotes are not
    // known, which then gets no quoted name.
    std::optional<char> name_quote;
    // What the source reads as a name without quotes; where it is not known, any word that some
    // source reads as a value is refused.
    const NameRules* name_rules = &kAnySourcesNames;
    // The host's names are raised in place.
    bool upper_case_names = false;
    // What the driver has put before the name of each of the statement's own tables, in LMBCS.
    std::string_view directory;
    // One entry for each of the statement's own tables, null for no hint; or empty.
    std::span<const OdbTableHint* const> hints;
  };

  // `tokens` and the hints must outlive the dialect.
  OdbcDialect(Connection connection, const SqlTokenTable& tokens, const Options& options);

  uint8_t lmbcs_group() const override;
  std::optional<char> NameQuote() const override { return options_.name_quote; }
  const NameRules& name_rules() const override { return *options_.name_rules; }
  void PrepareName(char* name) const override;
  std::string_view HostPartOfTableName(std::string_view name) const override;
  void WriteHint(SqlWriter& out, size_t position) const override;
  void WriteBoolean(SqlWriter& out, bool value) const override;
  TextForm TextFormFor(std::string_view native) const override;
  void WriteDate(SqlWriter& out, DateLiteral literal, std::string_view digits) const override;
  bool WriteColumnType(SqlWriter& out, ColumnDefinition& column) const override;

 private:
  Options options_;
  std::string directory_;  // As it stands in a prepared name.
};

}  // namespace qx::sqlgen
