// All that differs between the SQL of ODBCDRV and that of IFXDRV. A driver makes an OdbcDialect or
// an InformixDialect from its connection and hands it to the builders of statements.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "quarrix/host_services.h"
#include "quarrix/records.h"
#include "sqlgen/code.h"
#include "sqlgen/names.h"
#include "sqlgen/operators.h"
#include "sqlgen/tokens.h"

namespace qx::sqlgen {

class SqlWriter;

// What the generator needs of a connection in either dialect.
struct Connection {
  const HostServices* host = nullptr;
  // The host's row in the driver's product table, which tells how it counts times of day.
  int16_t host_product = 0;
  // Converts an LMBCS text to the source's code page and gives its length, without a terminator.
  // Gives nothing when the text does not fit or cannot be converted.
  std::function<std::optional<size_t>(const char* lmbcs, std::span<char> native)> to_native;
  // The source's name for a value type, in its code page; empty when it has none.
  std::function<std::string(uint8_t type)> type_name;
};

// How a text constant is quoted, so that the source reads back exactly the text.
struct TextForm {
  std::string_view prefix;      // Before the opening quote.
  std::string_view doubled;     // The characters that are written twice.
  bool is_hexadecimal = false;  // Each byte as two hexadecimal digits, after the prefix and an X.
};

// The constants whose spelling depends on the dialect.
enum class DateLiteral : uint8_t { kDate, kDayNumber, kTime, kDateTime };

class Dialect {
 public:
  struct Traits {
    std::span<const OperatorText> own_operators;
    size_t longest_text;     // Of one name or text, in the source's code page.
    GenCode unconverted;     // The code for a text that `to_native` refuses.
    bool negates_leaves;     // NOT c, where the other dialect writes NOT (c).
    bool has_datepart;       // DATEPART(YY, d), where the other writes YEAR(d).
    bool names_update_list;  // FOR UPDATE OF a, b, where the other writes FOR UPDATE.
  };

  virtual ~Dialect() = default;

  const Connection& connection() const { return connection_; }
  const SqlTokenTable& tokens() const { return tokens_; }
  const Traits& traits() const { return traits_; }

  // The optimization group of the host's texts.
  virtual uint8_t lmbcs_group() const = 0;

  // The quote that the source reads as nothing but a name, which takes the place of the double
  // quotes of a quoted name. None where the source has none: a quoted name is then refused.
  virtual std::optional<char> NameQuote() const { return std::nullopt; }

  // What the source reads as a name without quotes.
  virtual const NameRules& name_rules() const { return kAnySourcesNames; }

  // May change the case of the host's text in place before it is written as a name.
  virtual void PrepareName(char* /*name*/) const {}

  // The part of a table's name that came from the host, and so has to be checked.
  virtual std::string_view HostPartOfTableName(std::string_view name) const { return name; }

  // Writes what follows the statement's own table number `position`, counted from 0.
  virtual void WriteHint(SqlWriter& /*out*/, size_t /*position*/) const {}

  virtual void WriteBoolean(SqlWriter& out, bool value) const = 0;

  // The form for the text `native`, in the source's code page. Raises for a text that the source
  // could read otherwise.
  virtual TextForm TextFormFor(std::string_view /*native*/) const { return {"", "'"}; }

  // `digits` are YYYYMMDDhhmmss.
  virtual void WriteDate(SqlWriter& out, DateLiteral literal, std::string_view digits) const = 0;

  // Writes a column's type with its size. Returns whether that used up the column's option text.
  virtual bool WriteColumnType(SqlWriter& out, ColumnDefinition& column) const = 0;

 protected:
  Dialect(Connection connection, const SqlTokenTable& tokens, const Traits& traits)
      : connection_(std::move(connection)), tokens_(tokens), traits_(traits) {}

 private:
  Connection connection_;
  const SqlTokenTable& tokens_;
  const Traits& traits_;
};

}  // namespace qx::sqlgen
