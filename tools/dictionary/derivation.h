// What a language's source says about the words of its lists: rules such as
// "begins=a,e,i => elision=1", which give a listed word the annotations that it fits.
// docs/affixes-and-compounds.md describes them.

#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dictionary/source_text.h"

namespace qx::mkdict {

struct WordTest {
  enum class Kind {
    kBegins,
    kEnds,
    kLower,
    kCapital,
    kMinLetters,
    kFormOf,
    kJoins,
    kMinCompounds,
    kPrefers,
    kListedWith
  };
  Kind kind{};
  bool negated = false;
  // Beginnings, endings, the endings of a form, or linking elements ("-" for none).
  std::vector<std::string> texts;
  std::string base_ending;  // kFormOf: the ending of the listed word that the form is of.
  size_t letters = 0;       // kMinLetters, and kMinCompounds: how many compounds.
};

struct Derivation {
  std::vector<WordTest> tests;           // All must hold.
  std::vector<std::string> annotations;  // Each sets its name only if no rule before it did.
};

// A line of the section "[derive]": tests, "=>", and annotations.
Derivation ParseDerivation(const Fields& fields);

// The annotations of the rules that `word` (in its own capitals) fits, first rule first. `listed`
// holds every listed word in lower case.
std::vector<std::string> DeriveAnnotations(std::string_view word,
                                           std::span<const Derivation> derivations,
                                           const std::set<std::string, std::less<>>& listed);

// The letter, counted from the end, that carries the stress of a Spanish word as it is written:
// an acute accent, else the next to last syllable for a word that ends in a vowel, "n" or "s", else
// the last.
size_t SpanishStress(std::string_view lowered);

}  // namespace qx::mkdict
