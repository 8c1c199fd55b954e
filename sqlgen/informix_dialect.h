// The SQL that IFXDRV writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sqlgen/dialect.h"

namespace qx::sqlgen {

// The option text of a DATETIME or INTERVAL column, in upper case.
struct QualifiedOptions {
  std::string qualifier;  // Such as YEAR TO DAY.
  std::string rest;
};

// Splits an option text at its commas. Gives nothing when it has none of the words YEAR, MONTH,
// DAY, HOUR, MINUTE, SECOND and FRACTION.
std::optional<QualifiedOptions> IfxSplitQualifier(std::string_view options);

class InformixDialect : public Dialect {
 public:
  static constexpr char kStandardEngine = 'S';
  static constexpr char kOnLineEngine = 'O';

  InformixDialect(Connection connection, char engine);

  uint8_t lmbcs_group() const override;
  void WriteBoolean(SqlWriter& out, bool value) const override;
  void WriteDate(SqlWriter& out, DateLiteral literal, std::string_view digits) const override;
  bool WriteColumnType(SqlWriter& out, ColumnDefinition& column) const override;

 private:
  std::string TypeName(uint8_t type) const;

  char engine_;
};

}  // namespace qx::sqlgen
