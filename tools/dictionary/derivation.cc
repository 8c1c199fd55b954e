#include "tools/dictionary/derivation.h"

#include <algorithm>
#include <span>

#include "spell/capitals.h"
#include "spell/characters.h"
#include "tools/dictionary/compound_evidence.h"

namespace qx::mkdict {
namespace {

using Kind = WordTest::Kind;

constexpr std::string_view kArrow = "=>";
constexpr std::string_view kPenultimate = "penult";
constexpr size_t kMaxStress = 15;
constexpr size_t kMaxCountedCompounds = 1000;

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> texts;
  while (!list.empty()) {
    const std::string_view text = list.substr(0, list.find(','));
    if (text.empty()) throw Refusal(list, "has an empty item");
    texts.emplace_back(text);
    list.remove_prefix(std::min(text.size() + 1, list.size()));
  }
  return texts;
}

WordTest ParseTest(std::string_view field) {
  WordTest test;
  test.negated = field.starts_with('!');
  if (test.negated) field.remove_prefix(1);
  const std::string_view name = field.substr(0, field.find_first_of("=>"));
  const std::string_view value = field.substr(std::min(name.size() + 1, field.size()));
  if (name == "lower" && value.empty()) {
    test.kind = Kind::kLower;
  } else if (name == "capital" && value.empty()) {
    test.kind = Kind::kCapital;
  } else if (name == "letters" && field.substr(name.size()).starts_with(">=")) {
    test.kind = Kind::kMinLetters;
    test.letters = ParseNumber(value.substr(1), 10, 1, spell::kMaxWordLength);
  } else if (name == "compounds" && field.substr(name.size()).starts_with(">=")) {
    // compounds>=5: the list holds five compounds of the word and a listed word, joined directly.
    test.kind = Kind::kMinCompounds;
    test.letters = ParseNumber(value.substr(1), 10, 1, kMaxCountedCompounds);
  } else if (name == "begins" || name == "ends") {
    test.kind = name == "begins" ? Kind::kBegins : Kind::kEnds;
    test.texts = SplitList(value);
  } else if (name == "joins" || name == "prefers" || name == "listed-with") {
    // joins=s,-: the list holds a compound of the word, "s" or nothing, and a listed word.
    // prefers=en: it holds four times as many such compounds through "en" as without it, and one.
    // listed-with=s: the word and "s" is listed too.
    test.kind = name == "joins"     ? Kind::kJoins
                : name == "prefers" ? Kind::kPrefers
                                    : Kind::kListedWith;
    if (value.empty()) throw Refusal(field, "names no linking element or ending");
    test.texts = SplitList(value);
  } else if (name == "form-of") {
    // form-of=ar:a,e,emos: the word is a stem and one of the endings, and the stem and "ar" is
    // listed.
    const size_t colon = value.find(':');
    if (colon == std::string_view::npos) throw Refusal(field, "lacks the form's endings");
    test.kind = Kind::kFormOf;
    test.base_ending = value.substr(0, colon);
    test.texts = SplitList(value.substr(colon + 1));
  } else {
    throw Refusal(field, "is no test of a word");
  }
  return test;
}

bool Holds(const WordTest& test, std::string_view word, std::string_view lowered,
           const std::set<std::string, std::less<>>& listed) {
  const auto any = [&](auto fits) { return std::ranges::any_of(test.texts, fits); };
  switch (test.kind) {
    case Kind::kBegins:
      return any([&](const std::string& text) { return lowered.starts_with(text); });
    case Kind::kEnds:
      return any([&](const std::string& text) { return lowered.ends_with(text); });
    case Kind::kLower:
      return word == lowered;
    case Kind::kCapital:
      return spell::SpCaseClass(word).kind == spell::CaseClass::kInitial;
    case Kind::kMinLetters:
      return lowered.size() >= test.letters;
    case Kind::kJoins:
      return any([&](const std::string& element) {
        return ListedCompounds(lowered, element == "-" ? "" : element, listed, 1) > 0;
      });
    case Kind::kMinCompounds:
      return ListedCompounds(lowered, "", listed, test.letters) >= test.letters;
    case Kind::kPrefers: {
      constexpr size_t kShare = 4;
      const size_t direct = ListedCompounds(lowered, "", listed, kMaxCountedCompounds);
      return any([&](const std::string& element) {
        const size_t wanted = std::max<size_t>(1, kShare * direct);
        return ListedCompounds(lowered, element, listed, wanted) >= wanted;
      });
    }
    case Kind::kListedWith:
      return any([&](const std::string& ending) {
        return listed.contains(std::string(lowered) + ending);
      });
    case Kind::kFormOf:
      return word == lowered && any([&](const std::string& ending) {
               if (!lowered.ends_with(ending) || lowered.size() == ending.size()) return false;
               std::string base(lowered.substr(0, lowered.size() - ending.size()));
               return listed.contains(base.append(test.base_ending));
             });
  }
  return false;
}

std::string_view NameOf(std::string_view annotation) {
  return annotation.substr(0, annotation.find('='));
}

// Spanish vowels: "i" and "u" are weak and join a neighbour in one syllable; the others, and the
// accented weak ones, stand in a syllable of their own.
bool IsWeak(char c) { return c == 'i' || c == 'u' || c == '\xFC'; }

}  // namespace

Derivation ParseDerivation(const Fields& fields) {
  const auto arrow = std::ranges::find(fields, kArrow);
  if (arrow == fields.end() || arrow == fields.begin() || arrow + 1 == fields.end()) {
    throw Refusal("a rule is its tests, \"=>\", and its annotations");
  }
  Derivation derivation;
  for (auto field = fields.begin(); field != arrow; ++field) {
    derivation.tests.push_back(ParseTest(*field));
  }
  derivation.annotations.assign(arrow + 1, fields.end());
  return derivation;
}

std::vector<std::string> DeriveAnnotations(std::string_view word,
                                           std::span<const Derivation> derivations,
                                           const std::set<std::string, std::less<>>& listed) {
  const std::string lowered = spell::SpLowerCopy(word);
  std::vector<std::string> annotations;
  for (const Derivation& derivation : derivations) {
    const bool fits = std::ranges::all_of(derivation.tests, [&](const WordTest& test) {
      return Holds(test, word, lowered, listed) != test.negated;
    });
    if (!fits) continue;
    for (const std::string& annotation : derivation.annotations) {
      const auto taken = [&](const std::string& other) {
        return NameOf(other) == NameOf(annotation);
      };
      if (std::ranges::any_of(annotations, taken)) continue;
      if (annotation == "stress=" + std::string(kPenultimate)) {
        annotations.push_back("stress=" + std::to_string(SpanishStress(lowered)));
      } else {
        annotations.push_back(annotation);
      }
    }
  }
  // A name that was set to nothing only keeps later rules from setting it.
  std::erase_if(annotations,
                [](const std::string& annotation) { return annotation.ends_with("=-"); });
  return annotations;
}

size_t SpanishStress(std::string_view lowered) {
  const size_t length = lowered.size();
  for (size_t i = 0; i < length; ++i) {
    if (spell::Is(spell::CharClass::kAcute, lowered[i])) return std::min(length - i, kMaxStress);
  }
  // The nuclei of the syllables, from the end: where each stressed vowel would be.
  std::vector<size_t> nuclei;
  size_t vowel_after = std::string_view::npos;
  for (size_t i = length; i-- > 0;) {
    const char c = lowered[i];
    const char before = spell::CharAt(lowered, i - 1);
    // The "u" of "que", "qui", "gue" and "gui" is not heard.
    const bool silent =
        c == 'u' &&
        (before == 'q' || (before == 'g' && spell::Contains("ei", spell::CharAt(lowered, i + 1))));
    if (!spell::IsVowel(c) || silent) {
      vowel_after = std::string_view::npos;
      continue;
    }
    const bool joins = vowel_after == i + 1 && (IsWeak(c) || IsWeak(lowered[i + 1]));
    if (!joins) {
      nuclei.push_back(i);
    } else if (!IsWeak(c) && IsWeak(lowered[nuclei.back()])) {
      // The strong vowel of a diphthong carries the stress; of two weak ones, the second does.
      nuclei.back() = i;
    }
    vowel_after = i;
  }
  if (nuclei.empty()) return 1;
  const char last = lowered.back();
  const bool penultimate = spell::IsVowel(last) || last == 'n' || last == 's';
  const size_t at = penultimate && nuclei.size() > 1 ? nuclei[1] : nuclei[0];
  return std::min(length - at, kMaxStress);
}

}  // namespace qx::mkdict
