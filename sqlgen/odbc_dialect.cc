/*
 * Writes the SQL for sources reached through ODBC, which differ so much that Options decides most
 * forms. With standard literals, dates become ODBC escapes; without them they take dBASE's forms.
 * Names are raised to capitals in place if the options ask for it, and the directory kept here is
 * raised with them, so that it can still be cut from the front of a table's name. Index hints are
 * looked up by the table's position in the statement.
 */
#include "sqlgen/odbc_dialect.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii.h"
#include "platform/charmap.h"
#include "sqlgen/literals.h"
#include "sqlgen/writer.h"

namespace qx::sqlgen {
namespace {

// The common table holds none of these codes. Several differ from the Informix entries in form as
// well: a power is written here as arithmetic and there as a call.
constexpr OperatorText kOwnOperators[] = {
    {OP_POWER, Form::kArithmetic, Token::kPower}, {OP_IF, Form::kCall3, Token::kIf},
    {OP_MOD, Form::kCall2, Token::kMod},          {OP_LEFT, Form::kCall2, Token::kLeft},
    {OP_MID, Form::kCall3, Token::kSubstr},       {OP_LENGTH, Form::kCallOfTrimmed, Token::kLength},
    {OP_VALUE, Form::kCall1, Token::kVal},        {OP_TODAY, Form::kCall0, Token::kToday},
};

constexpr Dialect::Traits kTraits = {
    .own_operators = kOwnOperators,
    .longest_text = 1023,
    .unconverted = GEN_BUFFER_FULL,
    .negates_leaves = true,
    .has_datepart = false,
    .names_update_list = true,
};

// Counts only the characters after the equals sign; a scale text of exactly this length still
// passes.
constexpr size_t kLongestScaleOption = 9;

// The letters of CP 850 that have a capital in it are those of Latin-1, whose cases lie as far
// apart as in ASCII.
char UpperCp850(char c) {
  const platform::CharMap& cp850 = platform::CharMap::Of(platform::Charset::kCp850);
  const char32_t letter = cp850.ToUnicode(static_cast<uint8_t>(c)).value_or(0);
  // Letters outside this range, such as ß and ÿ, have no capital 32 places below and are left
  // alone. For é, U+00E9 less 32 is U+00C9, which is É.
  if (letter < U'à' || letter > U'þ' || letter == U'÷') return AsciiUpper(c);
  return static_cast<char>(cp850.FromUnicode(letter - (U'a' - U'A')).value_or(c));
}

// With the text "a b", two words and USE at position 2, this writes a, a separator and b/USE. The
// count in word_count must match the words in the text, because it alone decides where separators
// go.
void WriteIndexFiles(SqlWriter& out, const OdbTableHint& hint) {
  std::string_view rest = Trim(hint.text, " ");
  for (int number = 1; !rest.empty(); ++number) {
    const std::string word(rest.substr(0, rest.find(' ')));
    rest = Trim(rest.substr(word.size()), " ");
    // PutSql takes a C string, and a view into the hint's text has no terminator after each word,
    // hence the copy.
    out.PutSql(word.c_str());
    if (number == hint.use_position) out.Put(Token::kSlash, Token::kUse);
    if (number < hint.word_count) out.Put(Token::kListSeparator);
  }
}

// With the letters ts this gives {ts '1994-03-15 12:00:00'}.
void WriteEscape(SqlWriter& out, std::string_view letters, const std::string& value) {
  out.Put(Token::kOpenBrace, letters, Token::kBlank, Token::kQuote, value, Token::kQuote,
          Token::kCloseBrace);
}

// The code raised tells the type apart: varying text, fixed text or number. DOUBLE is exempt from
// the check.
void WriteWidth(SqlWriter& out, const ColumnDefinition& column) {
  const NumText width = SizeText(column.width);
  if (!width.ok() && column.type != DOUBLE) {
    if (column.type == VARYING_LMBCS) Raise(GEN_VARYING_WIDTH);
    Raise(column.type == FIXED_LMBCS ? GEN_ODBC_FIXED_WIDTH : GEN_ODBC_NUMBER_WIDTH);
  }
  out.Put(width.view());
}

// An option text such as SCALE=2 gives the scale of a floating column that has none of its own.
bool WriteScaleOption(SqlWriter& out, const ColumnDefinition& column) {
  const char* options = out.LockOptions(column.options);
  if (options == nullptr) return false;
  const std::string text = out.ToNative(options);
  const size_t equals = text.find('=');
  // Returning false here has written nothing, so the caller closes the parentheses after the width
  // alone.
  if (equals == std::string::npos) return false;
  const std::string_view scale = std::string_view(text).substr(equals + 1);
  if (scale.size() > kLongestScaleOption) Raise(GEN_BAD_OPERAND);
  out.Put(Token::kComma, scale);
  return true;
}

}  // namespace

// Walks the LMBCS text character by character, so that a byte inside a longer character is not
// mistaken for a letter. Each capital takes the place of one byte, so the length never changes.
void OdbUpperName(char* name) {
  const size_t length = std::strlen(name);
  for (size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<uint8_t>(name[i]);
    if (byte == platform::kGroupCp850) {
      // The test against length covers a name that ends right after its group byte.
      if (++i < length) name[i] = UpperCp850(name[i]);
    } else if (byte < ' ') {
      // Skips the bytes that belong to a character of another group: one below the group of CP
      // 932, two from there on.
      i += byte < platform::kGroupCp932 ? 1 : 2;
    } else {
      name[i] = UpperCp850(name[i]);
    }
  }
}

OdbcDialect::OdbcDialect(Connection connection, const SqlTokenTable& tokens, const Options& options)
    : Dialect(std::move(connection), tokens, kTraits),
      options_(options),
      directory_(options.directory) {
  // Prepared names are in capitals under this option, and the comparison in HostPartOfTableName is
  // exact, so the directory must be raised the same way.
  if (options_.upper_case_names) OdbUpperName(directory_.data());
}

uint8_t OdbcDialect::lmbcs_group() const { return platform::kGroupCp850; }

void OdbcDialect::PrepareName(char* name) const {
  if (options_.upper_case_names) OdbUpperName(name);
}

// With the directory C:/DATA/, the name C:/DATA/ORDERS gives ORDERS. A name that does not begin
// with the directory is returned whole.
std::string_view OdbcDialect::HostPartOfTableName(std::string_view name) const {
  if (name.starts_with(directory_)) name.remove_prefix(directory_.size());
  return name;
}

void OdbcDialect::WriteHint(SqlWriter& out, size_t position) const {
  // A position past the end counts as no hint, which lets the options leave the list empty.
  const OdbTableHint* hint = position < options_.hints.size() ? options_.hints[position] : nullptr;
  if (hint == nullptr) return;
  out.Put(Token::kBlank, Token::kOpen);
  if (hint->kind == OdbTableHint::Kind::kIndexTag) {
    out.Put(Token::kSlash);
    out.PutSql(std::string(hint->text).c_str());
  } else {
    WriteIndexFiles(out, *hint);
  }
  out.Put(Token::kClose);
}

void OdbcDialect::WriteBoolean(SqlWriter& out, bool value) const {
  // truth_words matters only together with standard_literals; otherwise the source gets T or F.
  if (options_.standard_literals && options_.truth_words) return out.Put(value ? "TRUE" : "FALSE");
  if (options_.standard_literals) return out.Put(Token::kQuote, value ? "1" : "0", Token::kQuote);
  out.Put(value ? "T" : "F");
}

TextForm OdbcDialect::TextFormFor(std::string_view native) const {
  // This test comes first so that the special forms, and the refusal below, touch only texts that
  // really hold a backslash.
  if (options_.backslash == Backslash::kPlain || native.find('\\') == std::string_view::npos) {
    return {"", "'"};
  }
  if (options_.backslash == Backslash::kUnknown) Raise(GEN_CONVERSION);
  // MariaDB's name for code page 1252, whatever the connection speaks.
  if (options_.backslash == Backslash::kHexadecimal) return {"_latin1 ", "", true};
  // E'' reads its backslashes as escapes, whatever standard_conforming_strings says.
  return {"E", "'\\"};
}

void OdbcDialect::WriteDate(SqlWriter& out, DateLiteral literal, std::string_view digits) const {
  const bool standard = options_.standard_literals;
  switch (literal) {
    case DateLiteral::kDate:
      if (standard) return WriteEscape(out, "d", DashedDate(digits));
      return out.Put(Token::kOpenBrace, SlashedDate(digits), Token::kCloseBrace);
    // Differs from kDate only without standard literals: the date then stands in quotes instead of
    // braces.
    case DateLiteral::kDayNumber:
      if (standard) return WriteEscape(out, "d", DashedDate(digits));
      return out.Put(Token::kQuote, SlashedDate(digits), Token::kQuote);
    case DateLiteral::kTime:
      if (standard) return WriteEscape(out, "t", TimeOfDay(digits));
      return out.Put(Token::kOpenBrace, TimeOfDay(digits), Token::kCloseBrace);
    case DateLiteral::kDateTime:
      if (standard) return WriteEscape(out, "ts", DashedDate(digits) + ' ' + TimeOfDay(digits));
      return WriteQuotedDateTime(out, digits);
  }
}

bool OdbcDialect::WriteColumnType(SqlWriter& out, ColumnDefinition& column) const {
  const std::string name = connection().type_name(column.type);
  if (name.empty()) Raise(GEN_NULL_REFERENCE);
  out.Put(name);

  const bool floating = column.type == DOUBLE || column.type == FLOAT;
  const bool decimal = column.type == PACKED_DECIMAL;
  const bool text = column.type == VARYING_LMBCS || column.type == FIXED_LMBCS;
  // Decimals and texts always get parentheses, a floating type only if it has a width. Other types
  // end with their name.
  if (!decimal && !text && !(floating && column.width != 0)) return false;

  bool used_options = false;
  out.Put(Token::kOpen);
  WriteWidth(out, column);
  // A DOUBLE of width 8 and scale 0 becomes (8,2) with the option SCALE=2, and (8) without
  // options. A scale of its own takes precedence, and the options then count as unused.
  if (floating && column.scale == 0) {
    used_options = WriteScaleOption(out, column);
  } else if (!text) {
    out.Put(Token::kComma, SizeText(column.scale));
  }
  out.Put(Token::kClose);
  return used_options;
}

}  // namespace qx::sqlgen
