// A user dictionary can store a word with marks at the places where it may be hyphenated.

#pragma once

#include <string>
#include <string_view>

#include "spell/position_mask.h"

namespace qx::spell {

struct MarkedWord {
  std::string letters;
  PositionMask marks;  // The letters that a mark follows.
};

MarkedWord SpStripMarks(std::string_view text, char mark);

// Drops the marks that `text` has and puts in those of `marks`.
std::string SpInsertMarks(std::string_view text, PositionMask marks, char mark);

// Compares without regard to case and marks; negative when `a` comes first.
int SpCompareMarked(std::string_view a, std::string_view b, char mark);

// A text whose byte order is the order of SpCompareMarked.
std::string SortKey(std::string_view text, char mark);

}  // namespace qx::spell
