/*
 * Picks one argument out of a macro keyword's text and turns it into a cell, either directly or
 * through the named ranges.
 */
#include "translator/engine/arguments.h"

#include "translator/base/text.h"

namespace qx::translator {
namespace {

std::string_view WithoutFileName(std::string_view reference) {
  constexpr std::string_view kOpen = "<<";
  constexpr std::string_view kClose = ">>";
  if (!reference.starts_with(kOpen)) return reference;
  const std::optional<size_t> close = XlFindText(reference, kClose);
  // "<<FILE>>A1" gives "A1"; without a closing mark the reference stays whole.
  return close ? reference.substr(*close + kClose.size()) : reference;
}

}  // namespace

std::string XlMacroArgument(std::string_view arguments, int number) {
  const bool leading_word = number == kLeadingWord;
  // For number 2 of "A1;B2,C3}" one separator is passed, "B2" is gathered and the comma ends it. A
  // number beyond the last argument gives an empty string.
  int separators_to_pass = leading_word ? 0 : number - 1;
  std::string argument;
  while (!arguments.empty()) {
    const std::string character = XlForce(TakeCharacter(arguments), FORCE_HALF_PITCH | FORCE_UPPER);
    if (character == "}") break;
    if (leading_word ? XlIsSpace(character) : character == "," || character == ";") {
      if (separators_to_pass == 0) break;
      --separators_to_pass;
    } else if (separators_to_pass == 0) {
      argument += character;
    }
  }
  return argument;
}

std::optional<CellAddress> XlMacroRangeArgument(std::string_view arguments, int number,
                                                const NamedRanges& names) {
  const std::string argument = XlMacroArgument(arguments, number);
  const std::optional<RangeRecord> range = XlParseRangeText(WithoutFileName(argument));
  if (!range) return std::nullopt;
  // Only text that is not itself an address or range is looked up as a name, and an unknown name
  // gives nothing.
  if (range->type != RangeType::kUnresolved) return range->start;
  const RangeRecord* named = range->name.empty() ? nullptr : names.Find(range->name);
  if (named == nullptr) return std::nullopt;
  return named->start;
}

}  // namespace qx::translator
