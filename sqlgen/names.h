// Which texts may stand in a statement as a name. A name must stay a name whatever the source has:
// some sources read an unknown name in double quotes as a text, and some words and numbers as
// values, so the generator writes a quoted name only in the quote that the source reads as nothing
// but a name, refuses it where there is none, and refuses an unquoted one that could be a value.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qx::sqlgen {

enum class QuotedNames : bool { kRefused, kAllowed };

// What a source reads as a name without quotes.
struct NameRules {
  // Words, in capitals, that the source reads as a value where a column could stand.
  std::span<const std::u32string_view> value_words;
  // Whether # and @ may stand in a name. Some sources read them as an operator, a variable or the
  // start of a comment.
  bool hash_and_at_in_names = true;
};
// Those of a source that is not known: any word that a source reads as a value is refused.
extern const NameRules kAnySourcesNames;
extern const NameRules kPostgresNames;
extern const NameRules kMariaDbNames;
extern const NameRules kSqliteNames;

// Whether each part between the points of the LMBCS text `name` holds only letters, digits and
// _ $ # @ (# and @ where `rules` allow them), or, where that is allowed, stands in double quotes
// and has none inside. An unquoted part that begins with a digit or that could open a dollar quote,
// such as $$, is no name, and neither is a first part among the value words of `rules`: after a
// point, such a word is a name or refused.
bool IsSqlName(std::string_view name, uint8_t lmbcs_group, QuotedNames quoted,
               const NameRules& rules = kAnySourcesNames);

// `native`, a name that IsSqlName took, with the double quotes of its quoted parts replaced by
// `quote`, which is written twice where a part holds it.
std::string RequoteName(std::string_view native, char quote);

}  // namespace qx::sqlgen
