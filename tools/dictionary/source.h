// What a dictionary is made from, and the text form of that. See docs/dictionary-format.md.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "spell/dictionary/format.h"
#include "spell/dictionary/tables.h"
#include "spell/languages.h"
#include "tools/dictionary/derivation.h"
#include "tools/dictionary/source_text.h"

namespace qx::mkdict {

struct SourceWord {
  std::string text;         // In its own capitals.
  std::string class_bytes;  // The flag bytes before the dialect byte.
  uint8_t dialect = 0;
  bool from_list = false;  // Takes its classes from the source's rules.
};

// Alone among the low six bits of a dialect byte, this marks a word that verifies but is never
// offered as a correction: in a dictionary without compound tables, outside English and Norwegian,
// whose dialect bytes give the bit no other meaning.
constexpr uint8_t kOnlyVerifies = 0x20;

struct SourceAffix {
  std::string text;
  uint16_t info = 0;
  bool is_prefix = false;
};

struct LinkClass {
  std::string element;
  bool joins_directly = false;
};

using StrategyRow = std::array<uint8_t, spell::kStrategyColumns>;

// All texts are in the engine's internal character set.
struct DictionarySource {
  spell::Language language{};
  size_t block_size = 1024;
  int code_bits = 12;
  // A listed word that begins with an elided prefix makes the rest after it a word too.
  bool enters_elided_rests = false;
  // A beginning that begins this many listed compounds may become a first part of its own; 0 for
  // none. See CompoundPieces.
  size_t piece_compounds = 0;
  // When the compound index cannot give each first part a slot of its own: fill it with bytes that
  // serve many parts at once, so that it holds more of them (and some more chance compounds).
  bool shares_index_bytes = false;
  // The list's compounds that show how its words join are its nouns, which begin with a capital:
  // in German a verb's or an adjective's form that begins with a noun's letters ("verkehrtest",
  // "urteilende") is no compound of it.
  bool noun_compounds = false;

  std::vector<SourceWord> words;
  std::vector<std::string> frequent_words;
  std::vector<std::string> repeat_exceptions;
  std::vector<spell::Rule> rules;
  std::vector<spell::MisspellingPair> pairs;
  std::vector<StrategyRow> strategies;
  std::vector<SourceAffix> affixes;
  std::vector<Derivation> derivations;

  // By their numbers. A source with linking classes gets compound tables.
  std::map<size_t, LinkClass> links;
  std::map<size_t, std::vector<std::string>> alternatives;

  // English: whether the words that begin so take "an". The longest beginning decides.
  std::map<std::string, bool, std::less<>> takes_an;

  // Tables that go into the file as they are.
  std::map<spell::Table, Bytes> ready_tables;
};

// Whether the dialect bytes of the source's dictionary can carry kOnlyVerifies.
bool MarksWhatOnlyVerifies(const DictionarySource& source);

// Both take UTF-8, and throw a Refusal that names the line.
DictionarySource ParseSource(std::string_view text);
// Returns how many lines of the list it leaves out: phrases, and words that code page 1252 cannot
// write.
size_t AddWordList(std::string_view list, uint8_t dialect, DictionarySource& source);

}  // namespace qx::mkdict
