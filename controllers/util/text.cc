/*
 * Compares texts byte by byte, strips leading blanks and splits lists; the views returned point
 * into the caller's text.
 */
#include "controllers/util/text.h"

#include <algorithm>
#include <cstddef>

#include "platform/ascii.h"

namespace qx::ctl {
namespace {

// The unsigned result puts bytes from 0x80 up after ASCII.
unsigned char Weight(char c, LetterCase letter_case) {
  return letter_case == LetterCase::kFolded ? AsciiUpper(c) : c;
}

}  // namespace

int CtlCompareText(std::string_view a, std::string_view b, LetterCase letter_case) {
  return CtlComparePadded(a, b, std::nullopt, letter_case);
}

int CtlComparePadded(std::string_view a, std::string_view b, std::optional<char> pad,
                     LetterCase letter_case) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const int difference = Weight(a[i], letter_case) - Weight(b[i], letter_case);
    if (difference != 0) return difference < 0 ? -1 : 1;
  }
  const std::string_view rest = (a.size() > common ? a : b).substr(common);
  // Without a pad no character is equal to it, so just an empty rest makes the texts equal.
  if (std::ranges::all_of(rest, [pad](char c) { return c == pad; })) return 0;
  return a.size() > common ? 1 : -1;
}

std::string_view WithoutLeadingBlanks(std::string_view text, std::string_view blanks) {
  return text.substr(std::min(text.find_first_not_of(blanks), text.size()));
}

std::vector<std::string_view> ListItems(std::string_view list) {
  std::vector<std::string_view> items;
  while (!list.empty()) {
    // The search starts behind the leading separator. The one it finds stays in the list and leads
    // the next turn.
    const size_t end = std::min(list.find(list.front(), 1), list.size());
    items.push_back(list.substr(1, end - 1));
    list.remove_prefix(end);
  }
  return items;
}

}  // namespace qx::ctl
