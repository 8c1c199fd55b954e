// Setup texts, in which DBCORE, its host and its controller pass settings to each other.
//
// The first character is the separator. Each field is the separator, a two-letter key and a value,
// as in "|OU ann|CP850". Blanks around the key and the value do not count; an "=" belongs to the
// value. Keys are case-sensitive, and the first field with a key wins.
#pragma once

#include <optional>
#include <string_view>

namespace qx::ctl {

enum class TextEncoding {
  kNative,
  kLmbcs,  // A separator byte inside a character of several bytes is no separator.
};

// The value of `key`, which may be empty, as a part of `text`.
std::optional<std::string_view> CtlFindKey(std::string_view text, std::string_view key,
                                           TextEncoding encoding = TextEncoding::kNative);

}  // namespace qx::ctl
