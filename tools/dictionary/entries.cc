#include "tools/dictionary/entries.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "spell/characters.h"
#include "spell/flags.h"
#include "tools/dictionary/annotations.h"
#include "tools/dictionary/compound_evidence.h"

namespace qx::mkdict {
namespace {

using spell::CaseClass;

// A short word in capitals is read letter by letter, and these letters' names begin with a vowel.
constexpr size_t kMaxSpeltOutLength = 3;
constexpr std::string_view kLettersTakingAn = "aefhilmnorsx";

bool TakesAn(const Entry& entry, const DictionarySource& source) {
  const std::string_view text = entry.lowered;
  if (entry.case_class == CaseClass::kAllCapitals && text.size() <= kMaxSpeltOutLength) {
    return spell::Contains(kLettersTakingAn, text[0]);
  }
  for (size_t length = text.size(); length > 0; --length) {
    const auto beginning = source.takes_an.find(text.substr(0, length));
    if (beginning != source.takes_an.end()) return beginning->second;
  }
  return spell::IsVowel(text[0]);
}

// A listed word with the annotations that the source's rules give it.
SourceWord Derived(const SourceWord& word, const DictionarySource& source,
                   const std::set<std::string, std::less<>>& listed) {
  std::vector<std::string> annotations = DeriveAnnotations(word.text, source.derivations, listed);
  if (annotations.empty()) return word;
  annotations.insert(annotations.begin(), word.text);
  constexpr std::string_view kHex = "0123456789ABCDEF";
  annotations.push_back(std::string("dialect=") + kHex[word.dialect >> 4] +
                        kHex[word.dialect & 15]);
  const Fields fields(annotations.begin(), annotations.end());
  SourceWord derived = ParseAnnotatedWord(fields, source.language);
  derived.from_list = true;
  return derived;
}

Entry MakeEntry(const SourceWord& word, const DictionarySource& source) {
  if (word.text.size() > spell::kMaxKeptLength) throw Refusal(word.text, "has over 63 letters");
  const spell::Capitals capitals = spell::SpCaseClass(word.text);
  if (capitals.mask.second_word() != 0) throw Refusal(word.text, "has a capital after letter 32");

  Entry entry = {spell::SpLowerCopy(word.text), capitals.kind, word};
  if (source.language == spell::Language::kEnglish && word.class_bytes.empty()) {
    spell::Flags<spell::EnglishBit> english;
    english.SetIf(TakesAn(entry, source), spell::EnglishBit::kTakesAn);
    entry.word.class_bytes += static_cast<char>(english.bits());
  }
  if (!source.affixes.empty() && entry.word.class_bytes.empty()) entry.word.class_bytes += '\0';
  return entry;
}

auto Identity(const Entry& entry) {
  return std::tie(entry.lowered, entry.case_class, entry.word.text, entry.word.class_bytes);
}

// A word in capitals fits an entry of the same letters in lower case or with an initial capital,
// so an entry in capitals beside such an entry of the same classes and dialects adds nothing to
// verification. Gives which of the homographs it is, if any.
std::optional<size_t> CoveredHomograph(std::span<const Entry> homographs) {
  for (size_t i = 0; i < homographs.size(); ++i) {
    const Entry& capitals = homographs[i];
    if (capitals.case_class != CaseClass::kAllCapitals || !capitals.word.from_list) continue;
    const bool covered = std::ranges::any_of(homographs, [&](const Entry& other) {
      return other.case_class < CaseClass::kAllCapitals &&
             other.word.class_bytes == capitals.word.class_bytes &&
             (other.word.dialect & capitals.word.dialect) == capitals.word.dialect;
    });
    if (covered) return i;
  }
  return std::nullopt;
}

// The dialects of the listings of one word, merged: it is suggested in a dialect where any listing
// of it is, and where none is, verifies only.
class MergedDialects {
 public:
  MergedDialects(uint8_t dialect_byte, bool marks_what_only_verifies)
      : marks_(marks_what_only_verifies) {
    Add(dialect_byte);
  }

  void Add(uint8_t dialect_byte) {
    const auto dialects = static_cast<uint8_t>(dialect_byte & spell::kBothDialects);
    if (marks_ && (dialect_byte & kOnlyVerifies) != 0) {
      only_verified_ |= dialects;
    } else {
      suggested_ |= dialects;
    }
    other_bits_ |= dialect_byte & ~spell::kBothDialects & ~(marks_ ? kOnlyVerifies : 0);
  }

  // The dialect byte of the word's entry: the one that is suggested, if any.
  uint8_t First() const {
    if (!marks_) return suggested_ | other_bits_;
    return suggested_ != 0 ? suggested_ | other_bits_ : OnlyVerified(only_verified_);
  }

  // That of a second entry, for the dialects where the word verifies only beside the first entry
  // that is suggested; 0 when there is none.
  uint8_t Second() const {
    const auto rest = static_cast<uint8_t>(only_verified_ & ~suggested_);
    return suggested_ != 0 && rest != 0 ? OnlyVerified(rest) : 0;
  }

 private:
  uint8_t OnlyVerified(uint8_t dialects) const { return dialects | other_bits_ | kOnlyVerifies; }

  bool marks_;
  uint8_t suggested_ = 0;
  uint8_t only_verified_ = 0;
  uint8_t other_bits_ = 0;
};

// Before the lookup, verification drops an apostrophe at the end of a word, but in French and
// Italian, after a "z" or an "x", and after an "s" where there are compounds. A listed word that
// ends so, such as a genitive "sovs'", can then verify only as the word without it.
bool LosesTrailingApostrophe(std::string_view text, const DictionarySource& source) {
  if (text.size() < 2 || text.back() != '\'' || !spell::IsLetter(text[text.size() - 2])) {
    return false;
  }
  switch (source.language) {
    case spell::Language::kFrench:
    case spell::Language::kItalian:
      return false;
    case spell::Language::kEnglish:
    case spell::Language::kSpanish:
      return true;
    default:
      const char last = spell::Lower(text[text.size() - 2]);
      return last != 'z' && last != 'x' && (last != 's' || source.links.empty());
  }
}

// The length of the elided prefix that a listed word begins with and goes on after, or 0.
size_t ElidedPrefixLength(std::string_view text, const DictionarySource& source) {
  const std::string lowered = spell::SpLowerCopy(text);
  for (const SourceAffix& affix : source.affixes) {
    if (affix.is_prefix && lowered.size() > affix.text.size() && lowered.starts_with(affix.text)) {
      return affix.text.size();
    }
  }
  return 0;
}

// The words that the listed ones imply, as verification looks them up, unless the lists have them
// too: a listed word without the last apostrophe that verification drops, and, where the source
// says so, the rest of a listed word after its elided prefix, which the affix analysis looks up
// on its own ("nell'arraffare" has the infinitive "arraffare", which takes pronouns). A form that
// only verifies does not stand for an implied word, which a list's word makes a correction.
std::vector<SourceWord> ImpliedWords(const DictionarySource& source) {
  const bool marks = MarksWhatOnlyVerifies(source);
  std::set<std::string_view> listed;
  for (const SourceWord& word : source.words) {
    if (!marks || (word.dialect & kOnlyVerifies) == 0) listed.insert(word.text);
  }
  // One for each word that implies one; the entries merge their dialects.
  std::vector<SourceWord> words;
  const auto imply = [&](const SourceWord& word, std::string text) {
    if (!listed.contains(text)) words.push_back({std::move(text), "", word.dialect, true});
  };
  for (const SourceWord& word : source.words) {
    if (!word.from_list) continue;
    if (LosesTrailingApostrophe(word.text, source)) {
      imply(word, word.text.substr(0, word.text.size() - 1));
    }
    const size_t prefix = source.enters_elided_rests ? ElidedPrefixLength(word.text, source) : 0;
    if (prefix > 0) imply(word, word.text.substr(prefix));
  }
  return words;
}

// Gives each entry whose word is suggested in one dialect and only verifies in another a second
// entry of its letters after it, for the dialects where it only verifies.
std::vector<Entry> WithEntriesThatOnlyVerify(std::vector<Entry> entries,
                                             const std::vector<uint8_t>& seconds) {
  std::vector<Entry> all;
  all.reserve(entries.size() + static_cast<size_t>(std::ranges::count_if(
                                   seconds, [](uint8_t second) { return second != 0; })));
  for (size_t i = 0; i < entries.size(); ++i) {
    all.push_back(std::move(entries[i]));
    if (seconds[i] == 0) continue;
    Entry second = all.back();
    second.word.dialect = seconds[i];
    all.push_back(std::move(second));
  }
  return all;
}

}  // namespace

std::vector<Entry> MakeEntries(const DictionarySource& source) {
  if (source.words.empty()) throw Refusal("there are no words");
  LoweredList lowered_list;
  if (!source.derivations.empty() || source.piece_compounds > 0) {
    for (const SourceWord& word : source.words) {
      if (!word.from_list) continue;
      if (source.noun_compounds && spell::SpCaseClass(word.text).kind != CaseClass::kInitial) {
        continue;
      }
      lowered_list.insert(spell::SpLowerCopy(word.text));
    }
  }
  std::vector<Entry> listed;
  listed.reserve(source.words.size());
  const auto add = [&](const SourceWord& word) {
    listed.push_back(MakeEntry(
        word.from_list && !source.derivations.empty() ? Derived(word, source, lowered_list) : word,
        source));
  };
  std::ranges::for_each(source.words, add);
  std::ranges::for_each(ImpliedWords(source), add);
  for (const SourceWord& piece : CompoundPieces(source, lowered_list)) {
    listed.push_back(MakeEntry(piece, source));
  }
  std::ranges::stable_sort(listed, {}, Identity);

  // The dialects of each entry, as its word's listings merge them.
  std::vector<Entry> entries;
  std::vector<MergedDialects> dialects;
  const bool marks = MarksWhatOnlyVerifies(source);
  for (Entry& entry : listed) {
    if (!entries.empty() && Identity(entries.back()) == Identity(entry)) {
      dialects.back().Add(entry.word.dialect);
      continue;
    }
    if (entries.size() >= spell::kMaxHomographs &&
        entries[entries.size() - spell::kMaxHomographs].lowered == entry.lowered) {
      // A list may spell a word in more ways than the format holds. One that another spelling
      // already accepts makes room; failing that, the first three of lower case, initial capital,
      // capitals and mixed case stay.
      if (!entry.word.from_list) throw Refusal(entry.lowered, "has over 3 homographs");
      const size_t first = entries.size() - spell::kMaxHomographs;
      for (size_t i = first; i < entries.size(); ++i) entries[i].word.dialect = dialects[i].First();
      const std::optional<size_t> covered =
          CoveredHomograph(std::span(entries).last(spell::kMaxHomographs));
      if (!covered) continue;
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(first + *covered));
      dialects.erase(dialects.begin() + static_cast<std::ptrdiff_t>(first + *covered));
    }
    dialects.emplace_back(entry.word.dialect, marks);
    entries.push_back(std::move(entry));
  }
  std::vector<uint8_t> seconds;
  seconds.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].word.dialect = dialects[i].First();
    seconds.push_back(dialects[i].Second());
  }
  return WithEntriesThatOnlyVerify(std::move(entries), seconds);
}

std::string EncodeEntry(const Entry& entry, std::string_view previous) {
  const bool spells_capitals = entry.case_class > CaseClass::kInitial;
  const size_t kept =
      spells_capitals ? 0 : std::ranges::mismatch(previous, entry.lowered).in1 - previous.begin();

  size_t head = previous.size() - kept;
  if (spells_capitals) head |= spell::kHeadMixedCase;
  if (entry.case_class == CaseClass::kInitial) head |= spell::kHeadInitialCapital;

  std::string bytes(1, static_cast<char>(head));
  bytes += spells_capitals ? entry.word.text : entry.lowered.substr(kept);
  bytes += static_cast<char>(entry.word.class_bytes.size() + 1);
  bytes += entry.word.class_bytes;
  bytes += static_cast<char>(entry.word.dialect);
  return bytes;
}

}  // namespace qx::mkdict
