// The elided prefixes and attached pronouns that hyphenation leaves out of a word.

#pragma once

#include <string_view>

namespace qx::spell::hyphen {

// `text` is lowered, and has its apostrophe or hyphen. It is matched by hash.
bool SpHyElision(std::string_view text);

}  // namespace qx::spell::hyphen
