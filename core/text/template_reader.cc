/*
 * Reads a template file as terminated items and as numbers of four hexadecimal digits, written in
 * an alphabet that the file itself supplies. The alphabet must therefore be read before the first
 * number. A failure stays set, so callers can read on and check once.
 */
#include "core/text/template_reader.h"

namespace qx::core {
namespace {

constexpr size_t kAlphabetSize = 36;
constexpr size_t kRadix = 16;
constexpr int kDigitsPerNumber = 4;

}  // namespace

TemplateReader::TemplateReader(std::string_view file) {
  const std::string_view pair = file.substr(0, 2);
  // The file opens with its terminator and the character to ignore, given twice: "xyxy" ends items
  // at x and drops y. Two equal characters, as in ";;", need no repetition and ignore nothing,
  // because the terminator is tested first.
  const bool ignores_nothing = pair.size() == 2 && pair[0] == pair[1];
  if (!ignores_nothing && (file.size() < 4 || file.substr(2, 2) != pair)) {
    failed_ = true;
    return;
  }
  terminator_ = pair[0];
  ignored_ = pair[1];
  rest_ = file.substr(ignores_nothing ? 2 : 4);
}

std::string_view TemplateReader::ReadAlphabet() {
  alphabet_ = ReadItem();
  failed_ |= alphabet_.size() != kAlphabetSize;
  return alphabet_;
}

uint16_t TemplateReader::ReadNumber() {
  size_t value = 0;
  for (int digits = 0; digits < kDigitsPerNumber && !failed_;) {
    const char c = ReadCharacter();
    // Terminators between digits are passed over. At the end of the file the failure ends the
    // loop.
    if (c == '\0') continue;
    const size_t digit = alphabet_.find(c);
    failed_ |= digit >= kRadix;
    value = value * kRadix + digit;
    ++digits;
  }
  return static_cast<uint16_t>(value);
}

uint32_t TemplateReader::ReadLong() {
  // Read in a statement of its own, since the operands of "|" have no fixed order of evaluation.
  const uint32_t high = ReadNumber();
  return high << 16 | ReadNumber();
}

std::string TemplateReader::ReadItem() {
  std::string item;
  for (char c = ReadCharacter(); c != '\0'; c = ReadCharacter()) item += c;
  return item;
}

char TemplateReader::ReadCharacter() {
  while (!rest_.empty()) {
    const char c = rest_.front();
    rest_.remove_prefix(1);
    if (c == terminator_) return '\0';
    if (c != ignored_) return c;
  }
  failed_ = true;
  return '\0';
}

}  // namespace qx::core
