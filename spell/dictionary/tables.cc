/*
 * Decodes four kinds of byte table into vectors. In the key space, three header numbers lead to a
 * directory of four parallel columns, whose neighbouring starts bound the runs of items that
 * KeyReader spells out. ParseKeySpace and IsKeySpace share that walk, so they agree on which
 * tables are usable. A damaged key space or list of misspelling pairs is refused whole, while
 * rules and strategies ignore bytes that do not fill a record.
 */
#include "spell/dictionary/tables.h"

#include <array>
#include <string_view>
#include <utility>

namespace qx::spell {
namespace {

// The key space counts positions from 1. Position 0 thus becomes an offset that no table holds.
size_t OffsetOf(size_t position) { return position - 1; }

// Spells out the keys of one run after another. A key may repeat letters of the one before it.
class KeyReader {
 public:
  KeyReader(ByteView table, size_t pair_tables) : table_(table), pair_tables_(pair_tables) {}

  // Unless it keeps the keys, only checks the run.
  bool ReadRun(ByteView items, KeyRun& run, bool keeps_keys) {
    // Only two letters are set here. The third and fourth carry over from the run before, so one
    // reader has to take the runs in directory order.
    letters_[0] = run.first;
    letters_[1] = run.second;
    for (ByteReader reader(items); reader.remaining() > 0;) {
      if (!ReadItem(reader)) return false;
      if (keeps_keys) run.keys.emplace_back(std::string_view(letters_.data(), letters_.size()));
    }
    return true;
  }

 private:
  bool ReadItem(ByteReader& reader) {
    const auto item = reader.Le<uint8_t>();
    if (item == kLiteralPairItem) {
      // Read into a variable first, because the order in which two arguments are evaluated is not
      // fixed.
      const auto third = reader.Le<char>();
      SetLastLetters(third, reader.Le<char>());
      return reader.ok();
    }
    // Items count from 1. Item 5 needs the fifth byte of both pair tables, and the second of these
    // ends kPairTableSize + 5 bytes in.
    if (item == 0 || !Holds(table_, pair_tables_, kPairTableSize + item)) return false;
    const size_t entry = pair_tables_ + item - 1;
    SetLastLetters(ReadLe<char>(table_, entry), ReadLe<char>(table_, entry + kPairTableSize));
    return true;
  }

  // A zero keeps the letter of the key before: after "then", a zero and an 'm' give "them".
  void SetLastLetters(char third, char fourth) {
    if (third != '\0') letters_[2] = third;
    if (fourth != '\0') letters_[3] = fourth;
  }

  ByteView table_;
  size_t pair_tables_;
  std::array<char, Key::kLetters> letters_{};
};

// The text ends at the first space; a field without one is taken whole, as find then gives npos.
std::string RulePart(ByteView field) {
  const std::string_view padded = AsText(field);
  return std::string(padded.substr(0, padded.find(' ')));
}

// Fills `space` when there is one; otherwise only checks the table.
bool ReadKeySpace(ByteView table, KeySpace* space) {
  if (table.empty()) return true;

  ByteReader reader(table);
  const size_t directory = OffsetOf(reader.Be<uint16_t>());
  const size_t start_count = reader.Be<uint16_t>();
  KeyReader keys(table, OffsetOf(reader.Be<uint16_t>()));
  reader.Seek(directory);
  const std::string_view firsts = AsText(reader.Take(start_count));
  const std::string_view seconds = AsText(reader.Take(start_count));
  const std::string_view high_bytes = AsText(reader.Take(start_count));
  const std::string_view low_bytes = AsText(reader.Take(start_count));
  if (!reader.ok()) return false;

  const auto start = [&](size_t run) {
    // Bytes 0x01 and 0x2C give position 300 and so offset 299.
    return OffsetOf(Byte(high_bytes[run]) << 8 | Byte(low_bytes[run]));
  };
  // The last start only closes the last run, so 5 starts make 4 runs. Adding to the index, not
  // subtracting from the count, keeps a count of 0 from wrapping.
  for (size_t index = 0; index + 1 < start_count; ++index) {
    const size_t size = start(index + 1) - start(index);
    if (!Holds(table, start(index), size)) return false;
    KeyRun run = {firsts[index], seconds[index], {}};
    if (!keys.ReadRun(table.subspan(start(index), size), run, space != nullptr)) return false;
    if (space != nullptr) space->push_back(std::move(run));
  }
  return true;
}

}  // namespace

std::optional<KeySpace> ParseKeySpace(ByteView table) {
  KeySpace space;
  if (!ReadKeySpace(table, &space)) return std::nullopt;
  return space;
}

bool IsKeySpace(ByteView table) { return ReadKeySpace(table, nullptr); }

std::vector<Rule> ParseRules(ByteView table) {
  std::vector<Rule> rules;
  for (ByteReader reader(table); reader.remaining() >= kRuleSize;) {
    // The braces fix the order of the two reads, the wrong part first.
    rules.push_back({RulePart(reader.Take(kRulePartSize)), RulePart(reader.Take(kRulePartSize))});
  }
  return rules;
}

std::optional<std::vector<MisspellingPair>> ParseMisspellingPairs(ByteView table) {
  std::vector<MisspellingPair> pairs;
  for (ByteReader reader(table); reader.remaining() > 0;) {
    pairs.push_back({std::string(reader.TakeText()), std::string(reader.TakeText())});
    if (!reader.ok()) return std::nullopt;
  }
  return pairs;
}

std::vector<StrategyRecord> ParseStrategies(ByteView table) {
  const size_t count = table.size() / kStrategyColumns;
  std::vector<StrategyRecord> strategies;
  for (size_t row = 0; row < count; ++row) {
    // Cells lie column by column: with 3 rows, column 2 of row 1 is byte 1 + 2 * 3 = 7.
    const auto cell = [&](size_t column) { return ReadLe<uint8_t>(table, row + column * count); };
    const auto budget = [&](size_t column) {
      return Budget{cell(column), cell(column + 1), cell(column + 2), cell(column + 3)};
    };
    strategies.push_back({.variant = cell(kVariantColumn),
                          .method = static_cast<Method>(cell(kMethodColumn)),
                          .word_budget = budget(kWordBudgetColumns),
                          .length_difference = cell(kLengthDifferenceColumn),
                          .key_budget = budget(kKeyBudgetColumns),
                          .takes_short_words = cell(kShortWordsColumn) != 0});
  }
  return strategies;
}

}  // namespace qx::spell
