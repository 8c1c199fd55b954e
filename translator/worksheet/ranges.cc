/*
 * Parses range texts, keeps named ranges and tests cells against them. XlParseRangeText may give
 * just a name, which XlResolveActivateRange can later fill in with the addresses of the named
 * range. The tests compare row and column but not the sheet, and they answer true for a cell that
 * does not fit.
 */
#include "translator/worksheet/ranges.h"

#include <algorithm>

#include "translator/base/text.h"

namespace qx::translator {
namespace {

// Removes the points from the front of `text`, and says whether there were any.
bool TakePoints(std::string_view& text) {
  bool taken = false;
  // Forcing to half pitch lets a full-width point count as well, and several in a row are taken
  // together.
  while (XlForce(FirstCharacter(text), FORCE_HALF_PITCH) == ".") {
    TakeCharacter(text);
    taken = true;
  }
  return taken;
}

}  // namespace

RangeRecord DefaultActivateRange() {
  return {.start = {}, .end = {.row = kLastRow, .column = kLastColumn}, .type = RangeType::kRange};
}

// "A1" gives a cell whose end is its start, and "A1..B5" a range. Text that starts with no
// address, or goes on after one without a point, is taken whole as a name, cut to
// kMaxRangeNameLength. Only a bad second address, or something after it, gives no result.
std::optional<RangeRecord> XlParseRangeText(std::string_view text) {
  std::string_view rest = text;
  const std::optional<CellAddress> start = XlParseCellAddress(rest);
  if (start && rest.empty()) {
    return RangeRecord{.start = *start, .end = *start, .type = RangeType::kCell};
  }
  if (!start || !TakePoints(rest)) {
    return RangeRecord{.name = std::string(FirstCharacters(text, kMaxRangeNameLength))};
  }
  const std::optional<CellAddress> end = XlParseCellAddress(rest);
  if (!end || !rest.empty()) return std::nullopt;
  return RangeRecord{.start = *start, .end = *end, .type = RangeType::kRange};
}

bool XlRangeStartsElsewhere(const RangeRecord& range, CellAddress address) {
  return range.start.row != address.row || range.start.column != address.column;
}

bool XlMacroNameElsewhere(const RangeRecord& range, CellAddress address) {
  constexpr size_t kMacroNameLength = 2;  // A backslash and one character.
  // CountCharacters is used rather than size(), so a character of several bytes counts as one.
  return XlRangeStartsElsewhere(range, address) || !range.name.starts_with('\\') ||
         CountCharacters(range.name) != kMacroNameLength;
}

bool XlOutsideRange(const RangeRecord& range, CellAddress address) {
  return address.row < range.start.row || address.row > range.end.row ||
         address.column < range.start.column || address.column > range.end.column;
}

bool NamedRanges::NameOrder::operator()(std::string_view a, std::string_view b) const {
  return XlCompareNames(a, b) < 0;
}

void NamedRanges::Define(const RangeRecord& range) {
  const auto [entry, is_new] = index_of_name_.try_emplace(range.name, ranges_.size());
  if (is_new) {
    ranges_.push_back(range);
  } else {
    // A redefinition keeps the place in ranges_ and the first spelling of the name, so the index
    // stays right.
    ranges_[entry->second] = {entry->first, range.start, range.end, range.type};
  }
}

const RangeRecord* NamedRanges::Find(std::string_view name) const {
  const auto entry = index_of_name_.find(name);
  return entry == index_of_name_.end() ? nullptr : &ranges_[entry->second];
}

void XlResolveActivateRange(RangeRecord& activate, const NamedRanges& names, Reporter& reporter) {
  if (activate.name.empty()) return;
  const auto named = std::ranges::find_if(
      names.all(), [&](const RangeRecord& range) { return XlSameText(range.name, activate.name); });
  if (named == names.all().end()) {
    reporter.XlLogText(XlMessageText(Message::kUnknownRange, {activate.name}));
    return;
  }
  // The type is taken over too, so a name for a single cell gives kCell.
  activate = {activate.name, named->start, named->end, named->type};
}

}  // namespace qx::translator
