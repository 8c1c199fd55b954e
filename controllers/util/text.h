// Comparing, trimming and splitting texts in a database's code page.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace qx::ctl {

enum class LetterCase { kExact, kFolded };

// Compares unsigned bytes and answers -1, 0 or 1. A text that ends first is the smaller.
int CtlCompareText(std::string_view a, std::string_view b,
                   LetterCase letter_case = LetterCase::kExact);

// The same, but the longer text is equal when all it has more is `pad`.
int CtlComparePadded(std::string_view a, std::string_view b, std::optional<char> pad,
                     LetterCase letter_case = LetterCase::kExact);

// `text` from its first character that is not among `blanks`; a view into `text`, empty when
// every character is one.
std::string_view WithoutLeadingBlanks(std::string_view text, std::string_view blanks = " ");

// The items of a list whose first character is its separator: "|a||c" has three, one of them empty.
std::vector<std::string_view> ListItems(std::string_view list);

}  // namespace qx::ctl
