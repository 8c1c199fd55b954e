#include "translator/base/address.h"

#include "platform/ascii.h"
#include "translator/base/format.h"
#include "translator/base/text.h"

namespace qx::translator {
namespace {

constexpr int kLetterCount = 26;
constexpr int kMaxRowDigits = 4;

// Takes the next character if, in half pitch and upper case, it is one byte that `wanted` accepts.
std::optional<char> TakeIf(std::string_view& text, bool (*wanted)(char)) {
  const std::string_view character = FirstCharacter(text);
  const std::string forced = XlForce(character, FORCE_HALF_PITCH | FORCE_UPPER);
  if (forced.size() != 1 || !wanted(forced.front())) return std::nullopt;
  text.remove_prefix(character.size());
  return forced.front();
}

std::optional<uint8_t> TakeLetters(std::string_view& text) {
  const std::optional<char> first = TakeIf(text, IsAsciiUpper);
  if (!first) return std::nullopt;
  int number = *first - 'A';
  if (const std::optional<char> second = TakeIf(text, IsAsciiUpper)) {
    number = (number + 1) * kLetterCount + (*second - 'A');
  }
  if (number > kLastColumn) return std::nullopt;
  return static_cast<uint8_t>(number);
}

std::optional<uint16_t> TakeRow(std::string_view& text) {
  int number = 0;
  for (int digits = 0; digits < kMaxRowDigits; ++digits) {
    const std::optional<char> digit = TakeIf(text, IsAsciiDigit);
    if (!digit) break;
    number = number * 10 + (*digit - '0');
  }
  if (number == 0) return std::nullopt;
  return static_cast<uint16_t>(number - 1);
}

}  // namespace

std::string XlColumnLetters(uint8_t column) {
  std::string letters;
  if (column >= kLetterCount) letters += static_cast<char>('A' + column / kLetterCount - 1);
  letters += static_cast<char>('A' + column % kLetterCount);
  return letters;
}

std::string XlCellAddressText(CellAddress address) {
  return Format("%s:%s%d",
                {XlColumnLetters(address.sheet), XlColumnLetters(address.column), address.row + 1});
}

std::optional<CellAddress> XlParseCellAddress(std::string_view& text) {
  std::string_view rest = text;
  uint8_t sheet = 0;
  std::optional<uint8_t> column = TakeLetters(rest);
  if (column && TakeIf(rest, [](char c) { return c == ':'; })) {
    sheet = *column;
    column = TakeLetters(rest);
  }
  if (!column) return std::nullopt;
  const std::optional<uint16_t> row = TakeRow(rest);
  if (!row) return std::nullopt;
  text = rest;
  return CellAddress{.row = *row, .sheet = sheet, .column = *column};
}

}  // namespace qx::translator
