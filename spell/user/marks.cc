/*
 * Converts words between text with marks in it and letters with a mask of marked positions, and
 * orders words without regard to marks and case. SortKey and SpCompareMarked both rest on Fold,
 * which keeps sorting and comparing in step.
 */
#include "spell/user/marks.h"

#include "spell/characters.h"

namespace qx::spell {
namespace {

// Cruder than Lower: it also folds what are not letters, and the end of a text to a blank.
char Fold(char c) { return static_cast<char>(c | kCaseDistance); }

}  // namespace

MarkedWord SpStripMarks(std::string_view text, char mark) {
  MarkedWord word;
  for (const char c : text) {
    if (c != mark) {
      word.letters += c;
    } else if (!word.letters.empty()) {
      // With '=' as the mark, "re=cord" sets bit 1. A mark before the first letter is dropped.
      word.marks.Set(word.letters.size() - 1);
    }
  }
  return word;
}

std::string SpInsertMarks(std::string_view text, PositionMask marks, char mark) {
  std::string marked;
  size_t position = 0;
  for (const char c : Without(text, mark)) {
    marked += c;
    if (marks.Has(position++)) marked += mark;
  }
  return marked;
}

int SpCompareMarked(std::string_view a, std::string_view b, char mark) {
  for (size_t in_a = 0, in_b = 0; in_b <= b.size();) {
    const int difference = Byte(Fold(CharAt(a, in_a))) - Byte(Fold(CharAt(b, in_b)));
    if (difference == 0) {
      if (in_a == a.size()) return 0;
      ++in_a;
      ++in_b;
    } else if (CharAt(a, in_a) == mark) {
      ++in_a;
    } else if (CharAt(b, in_b) == mark) {
      ++in_b;
    } else {
      return difference;
    }
  }
  // Here `b` has ended against a blank in `a`, so `a` is the longer one and comes after.
  return 1;
}

std::string SortKey(std::string_view text, char mark) {
  // The marks go first, since folding could change the mark character itself.
  std::string key = Without(text, mark);
  for (char& c : key) c = Fold(c);
  return key;
}

}  // namespace qx::spell
