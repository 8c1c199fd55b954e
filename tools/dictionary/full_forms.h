// The full forms of a language's words, as another dictionary spells them out: every form that
// verification needs the dictionary to hold, since the affix analysis adds only elided prefixes and
// clitics.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/dictionary/source.h"

namespace qx::mkdict {

struct FormsTaken {
  size_t added = 0;     // Not among the source's words before.
  size_t analysed = 0;  // Left out: the affix analysis finds them from a word that is kept.
  size_t refused_by_analysis =
      0;                // Added, though taken for the analysis's: the engine refused them.
  size_t rare = 0;      // Left out: Italian pronoun combinations that the analysis does not build.
  size_t left_out = 0;  // Phrases, and words that code page 1252 cannot write.
  size_t only_verified = 0;  // Of those added: they verify, but are never suggested.
  // Of the others: a list has them only in another dialect, where they are suggested; here they
  // verify only.
  size_t only_verified_here = 0;
};

// Adds the forms of `list`, one to a line, to the words of `source` in `dialect`, as word lists are
// added; they take the classes of the source's rules. Where the dictionary can mark them so, the
// forms that no list has verify but are never suggested: the lists' words stay the corrections,
// and a misspelling of one of them is not taken for a form one letter away ("escopecins" is
// "escopecina", not "escopecinas"). Call it after the word lists, so that a form
// that a list has is not counted again. A form that begins with an elided prefix of the source
// becomes the rest after it; a form that the affix analysis accepts as a verb form and a clitic of
// the source (Italian "allinearlo", Spanish "buscándolo") is left out where the engine, looking it
// up in the dictionary that the source makes, accepts it; so are the Italian forms with two
// pronouns, or a compound one, at the end of another form.
FormsTaken AddFullForms(std::string_view list, uint8_t dialect, DictionarySource& source);

}  // namespace qx::mkdict
