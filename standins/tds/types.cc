/*
 * Reads the declared types of columns, picks a type for a column from its values, and writes
 * values as rows carry them. A declaration is looked up in one table, and a length in it replaces
 * the table's own. The resulting form and length then decide how each value is written.
 * AppendValue writes the 4.2 layout and AppendWideValue the 7.x one; they differ in texts,
 * binaries and nulls, and share AppendFixedValue for the rest. A value of the wrong kind, or one
 * too long for its type, is refused by throwing a ServerError.
 */
#include "standins/tds/types.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/ascii.h"
#include "standins/tds/conversions.h"
#include "standins/tds/error.h"
#include "standins/tds/ucs2.h"

namespace qx::tds {
namespace {

constexpr int32_t kLongestShortValue = 255;
constexpr int32_t kLongestLongValue = 64512;

// Lengths are in bytes. The 1 of char, varchar, binary and varbinary is what they have when the
// declaration gives none.
constexpr ColumnType kTypes[] = {
    {"bit", Form::kBit, 1, 0x32},
    {"tinyint", Form::kInteger, 1, 0x30},
    {"smallint", Form::kInteger, 2, 0x34},
    {"int", Form::kInteger, 4, 0x38},
    {"integer", Form::kInteger, 4, 0x38},
    {"real", Form::kFloat, 4, 0x3B},
    {"float", Form::kFloat, 8, 0x3E},
    {"smallmoney", Form::kMoney, 4, 0x7A},
    {"money", Form::kMoney, 8, 0x3C},
    {"smalldatetime", Form::kDateTime, 4, 0x3A},
    {"datetime", Form::kDateTime, 8, 0x3D},
    {"char", Form::kChar, 1, 0x2F},
    {"varchar", Form::kChar, 1, 0x27},
    {"binary", Form::kBinary, 1, 0x2D},
    {"varbinary", Form::kBinary, 1, 0x25},
    {"timestamp", Form::kBinary, 8, 0x25},
    {"text", Form::kText, kLongestLongValue, 0x23},
    {"image", Form::kImage, kLongestLongValue, 0x22},
};

constexpr double kMoneyUnits = 10000;

// A text pointer and its time stamp, which no client here reads.
constexpr uint8_t kTextPointerSize = 16;
constexpr size_t kTextStampSize = 8;

// Every refusal has the same error number, whether the value is of the wrong kind or too long.
[[noreturn]] void RefuseValue(const ColumnType& type) {
  throw ServerError{ErrorNumber::kOverflow, "A value is no " + std::string(type.name) + "."};
}

double NumberOf(const ColumnType& type, const sqlite::Value& value) {
  const std::optional<double> number = sqlite::NumberIn(value);
  if (!number) RefuseValue(type);
  return *number;
}

std::string_view BytesOf(const ColumnType& type, const sqlite::Value& value) {
  const std::optional<std::string_view> bytes = sqlite::BytesIn(value);
  if (!bytes) RefuseValue(type);
  return *bytes;
}

// Writes the lowest byte first: 300 in two bytes is 2C 01. Higher bytes are dropped without a
// check, so the integer must already fit the length.
void AppendInteger(Bytes& row, int64_t integer, int32_t length) {
  for (int i = 0; i < length; ++i) row.push_back(static_cast<std::byte>(integer >> 8 * i));
}

// The high half comes first.
void AppendMoney(Bytes& row, double amount, int32_t length) {
  // Money is a count of ten-thousandths, so 1.5 becomes 15000. In eight bytes that is a high half
  // of 0 and then a low half of 15000, each with its lowest byte first; in four bytes there is
  // only the low half.
  const int64_t units = std::llround(amount * kMoneyUnits);
  if (length == sizeof(int64_t)) AppendInteger(row, units >> 32, sizeof(int32_t));
  AppendInteger(row, units, sizeof(int32_t));
}

void AppendDateTime(Bytes& row, const ColumnType& type, std::string_view text) {
  const Moment moment = MomentOf(type, text);
  // The day and the time share the length equally: four bytes each for a datetime, two each for a
  // smalldatetime.
  AppendInteger(row, moment.day, type.length / 2);
  AppendInteger(row, moment.time, type.length / 2);
}

// A length of 0 would be a null, so an empty value has one blank or zero.
void AppendBytes(Bytes& row, const ColumnType& type, std::string_view bytes) {
  const bool is_text = type.form == Form::kChar || type.form == Form::kText;
  if (bytes.empty()) bytes = {is_text ? " " : "", 1};
  if (std::ssize(bytes) > type.length) RefuseValue(type);
  if (type.is_long()) {
    AppendLe<uint8_t>(row, kTextPointerSize);
    // The added bytes are zeros, which fill the pointer and the stamp.
    row.resize(row.size() + kTextPointerSize + kTextStampSize);
  }
  // One byte is enough for a short type, since the check above holds the value to the type's
  // length and ParseColumnType allows no more than 255.
  AppendInteger(row, std::ssize(bytes), type.is_long() ? sizeof(int32_t) : 1);
  Append(row, AsBytes(bytes));
}

// A value that is neither text nor binary.
void AppendFixedValue(Bytes& row, const ColumnType& type, const sqlite::Value& value) {
  AppendLe<uint8_t>(row, static_cast<uint8_t>(type.length));
  if (type.form == Form::kDateTime) return AppendDateTime(row, type, BytesOf(type, value));

  const double number = NumberOf(type, value);
  if (type.form == Form::kMoney) return AppendMoney(row, number, type.length);
  // Bits and integers lose their fraction towards zero: 2.9 becomes 2, and -2.9 becomes -2.
  if (type.form != Form::kFloat)
    return AppendInteger(row, std::llround(std::trunc(number)), type.length);
  if (type.length == sizeof(float)) return AppendLe<float>(row, static_cast<float>(number));
  AppendLe<double>(row, number);
}

// An empty value stays empty here, because a null is marked in another way than by a size of 0.
// The length is checked in characters, before UCS-2 doubles it: 255 of them fit a varchar(255) and
// take 510 bytes.
void AppendWideBytes(Bytes& row, const ColumnType& type, std::string_view bytes) {
  if (std::ssize(bytes) > type.length) RefuseValue(type);
  const bool is_text = type.form == Form::kChar || type.form == Form::kText;
  const size_t size = is_text ? 2 * bytes.size() : bytes.size();
  if (type.is_long()) {
    AppendLe<uint8_t>(row, kTextPointerSize);
    row.resize(row.size() + kTextPointerSize + kTextStampSize);
    AppendLe<uint32_t>(row, static_cast<uint32_t>(size));
  } else {
    AppendLe<uint16_t>(row, static_cast<uint16_t>(size));
  }
  if (is_text) return AppendUcs2(row, bytes);
  Append(row, AsBytes(bytes));
}

}  // namespace

// Only the start of the declaration is read, so words after the type, such as NOT NULL, do not
// matter. The result is empty for an unknown name, for a length on a type that takes none, as in
// int(4), and for a length outside 1 to 255, as in char(256).
std::optional<ColumnType> ParseColumnType(std::span<const sqlite::Token> tokens) {
  if (tokens.empty()) return std::nullopt;
  const auto* known = std::ranges::find_if(
      kTypes, [&tokens](const ColumnType& type) { return tokens.front().Is(type.name); });
  if (known == std::end(kTypes)) return std::nullopt;
  ColumnType type = *known;
  if (tokens.size() < 3 || !tokens[1].Is("(")) return type;
  const std::optional<int32_t> length = TextToNumber<int32_t>(tokens[2].text);
  const bool is_sized = type.form == Form::kChar || type.form == Form::kBinary;
  if (!is_sized || !length || *length < 1 || *length > kLongestShortValue) return std::nullopt;
  type.length = *length;
  return type;
}

std::optional<ColumnType> ParseColumnType(std::string_view declaration) {
  return ParseColumnType(sqlite::Tokenize(declaration));
}

// Nulls and integers that fit an int leave the choice as it stands, so a column without rows or
// with nothing but nulls is an int. Otherwise the last value that names a type decides.
ColumnType TypeOfValues(std::span<const sqlite::Row> rows, size_t column) {
  std::string_view name = "int";
  size_t longest = 0;
  for (const sqlite::Row& row : rows) {
    const sqlite::Value& value = row[column];
    if (const auto* text = std::get_if<std::string>(&value)) {
      longest = std::max(longest, text->size());
      // The longest text so far counts, not the current one: after a text of 300 bytes, one of 3
      // still gives "text".
      name = longest > kLongestShortValue ? "text" : "varchar(255)";
    } else if (std::holds_alternative<sqlite::Blob>(value)) {
      name = "image";
    } else if (const auto* integer = std::get_if<int64_t>(&value)) {
      // An integer such as 3000000000 does not fit the four bytes of an int, so the column becomes
      // a float.
      if (!std::in_range<int32_t>(*integer)) name = "float";
    } else if (std::holds_alternative<double>(value)) {
      name = "float";
    }
  }
  // Each name chosen above is one that ParseColumnType knows, so there is a type to take; a new
  // name needs its row in kTypes.
  return *ParseColumnType(name);
}

void AppendValue(Bytes& row, const ColumnType& type, const sqlite::Value& value) {
  // At 4.2 a single zero byte is the null of every type: a length of 0, or a text pointer of no
  // bytes.
  if (std::holds_alternative<std::monostate>(value)) return AppendLe<uint8_t>(row, 0);
  if (type.is_long() || type.form == Form::kChar || type.form == Form::kBinary) {
    return AppendBytes(row, type, BytesOf(type, value));
  }
  AppendFixedValue(row, type, value);
}

void AppendWideValue(Bytes& row, const ColumnType& type, const sqlite::Value& value) {
  const bool is_sized = type.form == Form::kChar || type.form == Form::kBinary;
  if (std::holds_alternative<std::monostate>(value)) {
    // Long values are null without a text pointer, sized ones by a length of all ones.
    if (is_sized) return AppendLe<uint16_t>(row, UINT16_MAX);
    return AppendLe<uint8_t>(row, 0);
  }
  if (type.is_long() || is_sized) return AppendWideBytes(row, type, BytesOf(type, value));
  AppendFixedValue(row, type, value);
}

}  // namespace qx::tds
