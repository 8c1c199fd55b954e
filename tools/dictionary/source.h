// What a dictionary is made from, and the text form of that. See docs/dictionary-format.md.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "spell/dictionary/format.h"
#include "spell/dictionary/tables.h"
#include "spell/languages.h"

namespace qx::mkdict {

// Says what is wrong with the source, or what of it the format cannot hold.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // `word` is in the internal character set.
  Refusal(std::string_view word, std::string_view reason);
};

struct SourceWord {
  std::string text;         // In its own capitals.
  std::string class_bytes;  // The flag bytes before the dialect byte.
  uint8_t dialect = 0;
};

using StrategyRow = std::array<uint8_t, spell::kStrategyColumns>;

// All texts are in the engine's internal character set.
struct DictionarySource {
  spell::Language language{};
  size_t block_size = 1024;
  int code_bits = 12;

  std::vector<SourceWord> words;
  std::vector<std::string> frequent_words;
  std::vector<std::string> repeat_exceptions;
  std::vector<spell::Rule> rules;
  std::vector<spell::MisspellingPair> pairs;
  std::vector<StrategyRow> strategies;

  // English: whether the words that begin so take "an". The longest beginning decides.
  std::map<std::string, bool, std::less<>> takes_an;

  // Tables that go into the file as they are.
  std::map<spell::Table, Bytes> ready_tables;
};

// Both take UTF-8, and throw a Refusal that names the line.
DictionarySource ParseSource(std::string_view text);
void AddWordList(std::string_view text, uint8_t dialect, DictionarySource& source);

// Throws a Refusal unless `text` is a number from 0 to 255.
uint8_t ParseByte(std::string_view text, int base);

}  // namespace qx::mkdict
