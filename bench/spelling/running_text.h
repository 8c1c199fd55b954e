// The words of a language's running text: its translated manual pages, as Debian installs them.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::bench {

// The `count` most frequent distinct words of the manual pages in /usr/share/man/DIRECTORY, in
// UTF-8, most frequent first. Markup, what the pages set in bold or italics (commands, options and
// their arguments), and words with digits, in capitals or with capitals inside are left out. A word
// is a run of letters, with the typographic apostrophe between two of them ("l’option"); quotes,
// dashes and symbols ("»", "…", "→") end it and are no words.
std::vector<std::string> FrequentWords(const std::string& directory, size_t count);

// The same of the text of roff pages.
std::vector<std::string> FrequentWordsIn(std::string_view pages, size_t count);

}  // namespace qx::bench
