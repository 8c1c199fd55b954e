/*
 * Writes the SQL that is special to Informix: its truth values, dates and column types. The
 * constructor hands the token table and the traits to the base class, and the overrides then put
 * their text straight into the writer they are given. A column type starts with its name and goes
 * on with either a qualifier, for the date and interval types, or a size in parentheses. Dates
 * arrive as digits and are laid out by the helpers that all dialects share.
 */
#include "sqlgen/informix_dialect.h"

#include "platform/ascii.h"
#include "sqlgen/literals.h"
#include "sqlgen/writer.h"

namespace qx::sqlgen {
namespace {

// FindOperator searches these before the common table, which has none of the four codes, so
// without an entry here the operator would not be found.
constexpr OperatorText kOwnOperators[] = {
    {OP_POWER, Form::kCall2, Token::kPower},
    {OP_MOD, Form::kCall2, Token::kMod},  // The server has no sign for it.
    {OP_LENGTH, Form::kCall1, Token::kLength},
    {OP_STRING, Form::kCall1, Token::kStr},
};

// Each of these values differs from the one in the ODBC dialect, so a change to one set says
// nothing about the other.
constexpr Dialect::Traits kTraits = {
    .own_operators = kOwnOperators,
    .longest_text = 1024,
    .unconverted = GEN_CONVERSION,
    .negates_leaves = false,
    .has_datepart = true,
    .names_update_list = false,
};

// What IFXDRV's extended types stand for.
constexpr uint8_t kMoneyType = EXTENDED3;
constexpr uint8_t kDateTimeType = EXTENDED4;
constexpr uint8_t kIntervalType = EXTENDED5;
constexpr uint8_t kTextType = EXTENDED6;

// A packed decimal with this scale is written with its width alone: width 10 gives (10), while
// scale 2 gives (10,2).
constexpr int16_t kFloatingScale = 255;
constexpr int16_t kDefaultMoneyScale = 2;

const SqlTokenTable& Tokens() {
  static const SqlTokenTable tokens = SqlTokenTable::Informix();
  return tokens;
}

std::string UpToComma(std::string_view text) { return std::string(text.substr(0, text.find(','))); }

// The code for a width that cannot be written, or nothing for a type that has no size.
std::optional<GenCode> WidthFailure(uint8_t type) {
  switch (type) {
    case VARYING_LMBCS:
      return GEN_VARYING_WIDTH;
    case FIXED_LMBCS:
      return GEN_INFORMIX_FIXED_WIDTH;
    case PACKED_DECIMAL:
      return GEN_INFORMIX_DECIMAL_WIDTH;
    case kMoneyType:
      return GEN_INFORMIX_MONEY_WIDTH;
    default:
      return std::nullopt;
  }
}

// A type without a failure code has no size, and neither has a column whose width and scale are
// both 0. A money column of width 8 and scale 0 becomes (8,2).
void WriteSize(SqlWriter& out, ColumnDefinition& column) {
  const std::optional<GenCode> failure = WidthFailure(column.type);
  if (!failure || (column.width == 0 && column.scale == 0)) return;
  const NumText width = SizeText(column.width);
  if (!width.ok()) Raise(*failure);
  out.Put(Token::kOpen, width);

  const bool money = column.type == kMoneyType;
  // This changes the caller's column too, so that its scale agrees with the type that was written.
  if (money && column.scale == 0) column.scale = kDefaultMoneyScale;
  if (money || (column.type == PACKED_DECIMAL && column.scale != kFloatingScale)) {
    out.Put(Token::kListSeparator, SizeText(column.scale));
  }
  out.Put(Token::kClose);
}

// Returns whether the qualifier came from the column's option text.
bool WriteQualifier(SqlWriter& out, const ColumnDefinition& column) {
  const char* options = out.LockOptions(column.options);
  const auto split = options != nullptr ? IfxSplitQualifier(out.ToNative(options)) : std::nullopt;
  if (!split) {
    // Without a usable option text the widest default applies: YEAR TO FRACTION for a DATETIME,
    // YEAR TO MONTH for an INTERVAL.
    out.Put(Token::kBlank, Token::kYear, Token::kTo,
            column.type == kDateTimeType ? Token::kFraction : Token::kMonth);
    return false;
  }
  out.Put(Token::kBlank, split->qualifier);
  if (!split->rest.empty()) out.Put(Token::kBlank, split->rest);
  return true;
}

}  // namespace

std::optional<QualifiedOptions> IfxSplitQualifier(std::string_view options) {
  const std::string text = AsciiUpper(options);
  // The words run from the largest unit down, so YEAR TO DAY is found at its YEAR and not at its
  // DAY.
  for (const char* word : {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND", "FRACTION"}) {
    const size_t start = text.find(word);
    if (start == std::string::npos) continue;
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return QualifiedOptions{text, ""};
    // The rest may stand on either side: both "YEAR TO DAY,NOT NULL" and "NOT NULL,YEAR TO DAY"
    // give YEAR TO DAY and NOT NULL.
    return QualifiedOptions{UpToComma(text.substr(start)),
                            UpToComma(text.substr(comma < start ? 0 : comma + 1))};
  }
  return std::nullopt;
}

InformixDialect::InformixDialect(Connection connection, char engine)
    : Dialect(std::move(connection), Tokens(), kTraits), engine_(engine) {}

uint8_t InformixDialect::lmbcs_group() const {
  return static_cast<uint8_t>(connection().host->lmbcs_group);
}

void InformixDialect::WriteBoolean(SqlWriter& out, bool value) const { out.Put(value ? "1" : "0"); }

void InformixDialect::WriteDate(SqlWriter& out, DateLiteral literal,
                                std::string_view digits) const {
  // Day numbers take the same quoted, slashed form as dates; only times and date-times differ.
  if (literal == DateLiteral::kDateTime) return WriteQuotedDateTime(out, digits);
  out.Put(Token::kQuote, literal == DateLiteral::kTime ? TimeOfDay(digits) : SlashedDate(digits),
          Token::kQuote);
}

bool InformixDialect::WriteColumnType(SqlWriter& out, ColumnDefinition& column) const {
  const std::string name = TypeName(column.type);
  if (name.empty()) Raise(GEN_NULL_REFERENCE);
  out.Put(name);
  if (column.type == kDateTimeType || column.type == kIntervalType) {
    return WriteQualifier(out, column);
  }
  // A size never draws on the option text, hence the false that follows.
  WriteSize(out, column);
  return false;
}

std::string InformixDialect::TypeName(uint8_t type) const {
  switch (type) {
    case VARYING_LMBCS:
      return engine_ == kStandardEngine ? "CHAR" : "VARCHAR";
    case FIXED_LMBCS:
      return "CHAR";
    case FIXED_BYTES:
      return "BYTE";
    case kTextType:
      return "TEXT";
    default:
      return connection().type_name(type);
  }
}

}  // namespace qx::sqlgen
