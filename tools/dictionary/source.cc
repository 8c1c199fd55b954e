/*
 * Reads the text of a dictionary source into a DictionarySource, and adds plain word lists to one.
 * ParseSource gets the lines with the section they stand in, and AddLine picks the parser for that
 * section; sections that are mere lists of items go on to AddItem, one item at a time. Bad input
 * throws a Refusal, which ends the parse, so no caller sees a half-read source. The lines act in
 * the order of the text: an annotated word is parsed with the language set so far, so the language
 * setting must stand before such words.
 */
#include "tools/dictionary/source.h"

#include <algorithm>
#include <bit>

#include "spell/characters.h"
#include "spell/dictionary/compound_tables.h"
#include "spell/flags.h"
#include "tools/dictionary/annotations.h"

namespace qx::mkdict {
namespace {

constexpr size_t kMinBlockSize = 128;  // Holds the longest entry even if nothing compresses.
constexpr int kMinCodeBits = 6;
constexpr int kMaxCodeBits = 12;  // The width of the parts of a composite.
constexpr size_t kMaxPieceCompounds = 1000;

// A setting that is given twice keeps its last value.
void AddSetting(const Fields& fields, DictionarySource& source) {
  if (fields.size() != 2) throw Refusal("a setting is a name and a number");
  if (fields[0] == "language") {
    source.language = spell::Language{ParseByte(fields[1], 10)};
  } else if (fields[0] == "block-size") {
    source.block_size = ParseNumber(fields[1], 10, kMinBlockSize, spell::DicHeader::kSize);
    // The range alone lets through sizes such as 192, which is 128 + 64 and so has two bits set.
    if (!std::has_single_bit(source.block_size)) throw Refusal(fields[1], "is no power of two");
  } else if (fields[0] == "code-bits") {
    source.code_bits = static_cast<int>(ParseNumber(fields[1], 10, kMinCodeBits, kMaxCodeBits));
  } else if (fields[0] == "compound-pieces") {
    source.piece_compounds = ParseNumber(fields[1], 10, 1, kMaxPieceCompounds);
  } else if (fields[0] == "shared-index-bytes") {
    source.shares_index_bytes = ParseNumber(fields[1], 10, 0, 1) == 1;
  } else if (fields[0] == "noun-compounds") {
    source.noun_compounds = ParseNumber(fields[1], 10, 0, 1) == 1;
  } else if (fields[0] == "elided-rests") {
    source.enters_elided_rests = ParseNumber(fields[1], 10, 0, 1) == 1;
  } else {
    throw Refusal(fields[0], "is no setting");
  }
}

// The last field after the word is its dialect, and those between are class bytes: "casa 12 34 80"
// has the classes 12 and 34 and the dialect 80. A single byte is thus a dialect, and a word with
// classes must name its dialect too.
SourceWord ParseWord(const Fields& fields, uint8_t default_dialect) {
  if (fields.size() > 1 + spell::kMaxFlagBytes) throw Refusal(fields[0], "has over 3 flag bytes");
  SourceWord word = {std::string(fields[0]), "", default_dialect};
  for (size_t i = 1; i + 1 < fields.size(); ++i) {
    word.class_bytes += static_cast<char>(ParseByte(fields[i], 16));
  }
  if (fields.size() > 1) word.dialect = ParseByte(fields.back(), 16);
  return word;
}

spell::Rule ParseRule(std::string_view text) {
  const size_t arrow = text.find('>');
  const std::string_view wrong = text.substr(0, arrow);
  // Without an arrow `wrong` is the whole text, and the clamp keeps the start within it: "ph"
  // gives min(3, 2) = 2, an empty right side, which is refused below. "ph>f" starts at 3 and gives
  // "f".
  const std::string_view right = text.substr(std::min(wrong.size() + 1, text.size()));
  if (wrong.empty() || right.empty() ||
      std::max(wrong.size(), right.size()) > spell::kRulePartSize) {
    throw Refusal(text, "is not wrong>right with 1 to 4 letters on each side");
  }
  return {std::string(wrong), std::string(right)};
}

spell::MisspellingPair ParsePair(const Fields& fields) {
  if (fields.size() < 2) throw Refusal(fields[0], "lacks its correction");
  spell::MisspellingPair pair = {spell::SpLowerCopy(fields[0]), std::string(fields[1])};
  // A correction may be several words, which the split into fields took apart: "alot a lot"
  // corrects "alot" to "a lot". The length is checked after joining, so the spaces count.
  for (size_t i = 2; i < fields.size(); ++i) pair.correction.append(" ").append(fields[i]);
  if (pair.correction.size() > spell::kMaxWordLength) {
    throw Refusal(pair.correction, "has over 64 letters");
  }
  return pair;
}

StrategyRow ParseStrategy(const Fields& fields) {
  StrategyRow row{};
  // The row has a fixed size and the transform writes one number for each field, so the count must
  // be right before it runs.
  if (fields.size() != spell::kShortWordsColumn + 1) throw Refusal("a strategy has 12 numbers");
  std::ranges::transform(fields, row.begin(), [](auto field) { return ParseByte(field, 10); });
  return row;
}

// All affixes of a line share its info word: "0002 lo la" makes two affixes, each with 0x0002.
// They are kept in lower case, as AddFullForms compares them with lowered forms.
void AddAffixes(const Fields& fields, bool are_prefixes, DictionarySource& source) {
  if (fields.size() < 2) throw Refusal("an info word must be followed by its affixes");
  const auto info = static_cast<uint16_t>(ParseNumber(fields[0], 16, 0, UINT16_MAX));
  for (size_t i = 1; i < fields.size(); ++i) {
    source.affixes.push_back({spell::SpLowerCopy(fields[i]), info, are_prefixes});
  }
}

void AddLinkClass(const Fields& fields, DictionarySource& source) {
  if (fields.size() < 2 || fields.size() > 3 || (fields[1] != "direct" && fields[1] != "linked")) {
    throw Refusal("a linking class is a number, direct or linked, and perhaps an element");
  }
  // The number is the index of the class, so a second line with the same number replaces the
  // first. Any class at all makes MarksWhatOnlyVerifies false.
  const size_t number = ParseNumber(fields[0], 10, 0, spell::kLinkClassCount - 1);
  source.links[number] = {fields.size() == 3 ? spell::SpLowerCopy(fields[2]) : "",
                          fields[1] == "direct"};
}

// Group 0 stays empty, since its first text stands for no linking element at all.
void AddAlternatives(const Fields& fields, DictionarySource& source) {
  if (fields.size() > 1 + spell::kAlternativesPerGroup) throw Refusal("a group has up to 3 texts");
  const size_t group = ParseNumber(fields[0], 10, 1, spell::kNoAlternatives - 1);
  // Replaces the texts of the group, so all of them must stand on one line.
  source.alternatives[group].assign(fields.begin() + 1, fields.end());
}

// These sections take any number of items on a line.
void AddItem(std::string_view section, std::string_view item, DictionarySource& source) {
  if (section == "[rules]") {
    source.rules.push_back(ParseRule(item));
  } else if (section == "[frequent]") {
    source.frequent_words.emplace_back(item);
  } else if (section == "[repeats]") {
    source.repeat_exceptions.push_back(spell::SpLowerCopy(item));
  } else if (section == "[a]" || section == "[an]") {
    // False is stored for "[a]", so a listed word differs from one that is not listed. A word in
    // both sections keeps the later one.
    source.takes_an[spell::SpLowerCopy(item)] = section == "[an]";
  } else {
    throw Refusal(item, "is in no known section");
  }
}

void AddLine(std::string_view section, const Fields& fields, DictionarySource& source) {
  if (section == "[dictionary]") {
    AddSetting(fields, source);
  } else if (section == "[words]") {
    source.words.push_back(IsAnnotated(fields) ? ParseAnnotatedWord(fields, source.language)
                                               : ParseWord(fields, spell::kBothDialects));
  } else if (section == "[prefixes]" || section == "[suffixes]") {
    AddAffixes(fields, section == "[prefixes]", source);
  } else if (section == "[links]") {
    AddLinkClass(fields, source);
  } else if (section == "[alternatives]") {
    AddAlternatives(fields, source);
  } else if (section == "[pairs]") {
    source.pairs.push_back(ParsePair(fields));
  } else if (section == "[strategies]") {
    source.strategies.push_back(ParseStrategy(fields));
  } else if (section == "[derive]") {
    source.derivations.push_back(ParseDerivation(fields));
  } else {
    // An unknown section gets here as well, and AddItem refuses its first item.
    for (const std::string_view item : fields) AddItem(section, item, source);
  }
}

}  // namespace

DictionarySource ParseSource(std::string_view text) {
  DictionarySource source;
  ForEachSectionLine(text, [&](std::string_view section, const Fields& fields) {
    AddLine(section, fields, source);
  });
  // Can only be checked once all lines are read. A language given as 0 equals the unset value and
  // is refused too.
  if (source.language == spell::Language{}) throw Refusal("the language is not set");
  return source;
}

// Depends on the links and the language, so it holds only for a source that is fully parsed. A
// Spanish source without linking classes gives true, and the same source with one gives false.
bool MarksWhatOnlyVerifies(const DictionarySource& source) {
  return source.links.empty() && source.language != spell::Language::kEnglish &&
         source.language != spell::Language::kNorwegian;
}

// Returns how many items of the list were left out, for the caller to report. Words that the
// source already has are not looked for, so a repeated one is added again, with the dialect of
// this list.
size_t AddWordList(std::string_view list, uint8_t dialect, DictionarySource& source) {
  ListedWords listed = ReadWordList(list);
  source.words.reserve(source.words.size() + listed.words.size());
  for (std::string& word : listed.words) {
    source.words.push_back({std::move(word), "", dialect, true});
  }
  return listed.left_out;
}

}  // namespace qx::mkdict
