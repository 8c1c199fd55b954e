#include "tools/dictionary/source.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <optional>

#include "platform/ascii.h"
#include "platform/charmap.h"
#include "spell/characters.h"
#include "spell/flags.h"

namespace qx::mkdict {
namespace {

using Fields = std::vector<std::string_view>;

constexpr size_t kMinBlockSize = 128;  // Holds the longest entry even if nothing compresses.
constexpr int kMinCodeBits = 6;
constexpr int kMaxCodeBits = 12;  // The width of the parts of a composite.

const platform::CharMap& Ansi() { return platform::CharMap::Of(platform::Charset::kCp1252); }

std::string ToInternal(std::string_view utf8) {
  const std::optional<std::string> ansi = Ansi().FromUtf8(utf8);
  if (!ansi) throw Refusal("the text is not UTF-8, or has a character outside code page 1252");
  if (std::ranges::any_of(*ansi, [](char c) { return spell::Byte(c) < ' ' && c != '\t'; })) {
    throw Refusal("the text has a control character");
  }
  return spell::SpMapCharset(*ansi, spell::MapDirection::kInward);
}

Fields Split(std::string_view line) {
  Fields fields;
  while (!(line = Trim(line)).empty()) {
    fields.push_back(line.substr(0, line.find_first_of(" \t")));
    line.remove_prefix(fields.back().size());
  }
  return fields;
}

// Hands `take` the fields of each line that is neither blank nor a comment.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  for (int number = 1; !text.empty(); ++number) {
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (Trim(line).empty() || Trim(line).starts_with('#')) continue;
    try {
      take(Split(ToInternal(Trim(line))));
    } catch (const Refusal& refusal) {
      throw Refusal("line " + std::to_string(number) + ": " + refusal.what());
    }
  }
}

size_t ParseNumber(std::string_view text, int base, size_t min, size_t max) {
  size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw Refusal(text,
                  "is not a number from " + std::to_string(min) + " to " + std::to_string(max));
  }
  return value;
}

void AddSetting(const Fields& fields, DictionarySource& source) {
  if (fields.size() != 2) throw Refusal("a setting is a name and a number");
  if (fields[0] == "language") {
    source.language = spell::Language{ParseByte(fields[1], 10)};
  } else if (fields[0] == "block-size") {
    source.block_size = ParseNumber(fields[1], 10, kMinBlockSize, spell::DicHeader::kSize);
    if (!std::has_single_bit(source.block_size)) throw Refusal(fields[1], "is no power of two");
  } else if (fields[0] == "code-bits") {
    source.code_bits = static_cast<int>(ParseNumber(fields[1], 10, kMinCodeBits, kMaxCodeBits));
  } else {
    throw Refusal(fields[0], "is no setting");
  }
}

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
  for (size_t i = 2; i < fields.size(); ++i) pair.correction.append(" ").append(fields[i]);
  if (pair.correction.size() > spell::kMaxWordLength) {
    throw Refusal(pair.correction, "has over 64 letters");
  }
  return pair;
}

StrategyRow ParseStrategy(const Fields& fields) {
  StrategyRow row{};
  if (fields.size() != spell::kShortWordsColumn + 1) throw Refusal("a strategy has 12 numbers");
  std::ranges::transform(fields, row.begin(), [](auto field) { return ParseByte(field, 10); });
  return row;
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
    source.takes_an[spell::SpLowerCopy(item)] = section == "[an]";
  } else {
    throw Refusal(item, "is in no known section");
  }
}

void AddLine(std::string_view section, const Fields& fields, DictionarySource& source) {
  if (section == "[dictionary]") {
    AddSetting(fields, source);
  } else if (section == "[words]") {
    source.words.push_back(ParseWord(fields, spell::kBothDialects));
  } else if (section == "[pairs]") {
    source.pairs.push_back(ParsePair(fields));
  } else if (section == "[strategies]") {
    source.strategies.push_back(ParseStrategy(fields));
  } else {
    for (const std::string_view item : fields) AddItem(section, item, source);
  }
}

std::string Quoted(std::string_view word) {
  const std::string ansi = spell::SpMapCharset(word, spell::MapDirection::kOutward);
  return '"' + Ansi().ToUtf8(ansi).value_or(ansi) + '"';
}

}  // namespace

Refusal::Refusal(std::string_view word, std::string_view reason)
    : std::runtime_error(Quoted(word).append(" ").append(reason)) {}

uint8_t ParseByte(std::string_view text, int base) {
  return static_cast<uint8_t>(ParseNumber(text, base, 0, UINT8_MAX));
}

DictionarySource ParseSource(std::string_view text) {
  DictionarySource source;
  std::string section;
  ForEachLine(text, [&](const Fields& fields) {
    if (fields.size() == 1 && fields[0].starts_with('[')) {
      section = fields[0];
    } else {
      AddLine(section, fields, source);
    }
  });
  if (source.language == spell::Language{}) throw Refusal("the language is not set");
  return source;
}

void AddWordList(std::string_view text, uint8_t dialect, DictionarySource& source) {
  ForEachLine(text, [&](const Fields& fields) {
    if (fields.size() != 1) throw Refusal(fields[0], "is not alone on its line");
    source.words.push_back(ParseWord(fields, dialect));
  });
}

}  // namespace qx::mkdict
