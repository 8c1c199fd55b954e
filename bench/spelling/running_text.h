// The words of a language's running text: its translated manual pages, as Debian installs them.

#pragma once

#include <string>
#include <vector>

namespace qx::bench {

// The `count` most frequent distinct words of the manual pages in /usr/share/man/DIRECTORY, in
// UTF-8, most frequent first. Markup, what the pages set in bold or italics (commands, options and
// their arguments), and words with digits, in capitals or with capitals inside are left out.
std::vector<std::string> FrequentWords(const std::string& directory, size_t count);

}  // namespace qx::bench
