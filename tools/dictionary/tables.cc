/*
 * Lays out a dictionary's source and entries as the byte tables of its file. The key space and the
 * frequent words are worked out from the entries, while the other tables write lists of the source
 * in a fixed record form. The functions share no state and can be called in any order.
 * FrequentWordTable searches the entries by their lowered text, so they must come sorted by it.
 * What a table cannot hold ends in a Refusal.
 */
#include "tools/dictionary/tables.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "spell/flags.h"
#include "spell/word_hash.h"

namespace qx::mkdict {
namespace {

using spell::Key;

constexpr size_t kMaxRules = 254;

Bytes ToBytes(std::string_view text) { return {AsBytes(text).begin(), AsBytes(text).end()}; }

// The first two characters of a padded key choose its run, and the rest is what an item in that
// run stands for.
std::string_view FirstPair(const Key& key) { return key.padded().substr(0, 2); }
std::string_view LastPair(const Key& key) { return key.padded().substr(2); }

// As many as an item can name.
std::vector<std::string_view> CommonestLastPairs(const std::set<Key>& keys) {
  std::map<std::string_view, int> counts;
  for (const Key& key : keys) ++counts[LastPair(key)];
  std::vector<std::string_view> pairs;
  pairs.reserve(counts.size());
  for (const auto& [pair, count] : counts) pairs.push_back(pair);
  // The map gave the pairs in alphabetical order and the sort is stable, so pairs with equal
  // counts stay in that order and the same keys give the same table.
  std::ranges::stable_sort(pairs, std::greater(), [&](auto pair) { return counts[pair]; });
  // Items count from 1, and kLiteralPairItem itself announces a pair that is written out, which
  // leaves one number fewer than its value.
  pairs.resize(std::min<size_t>(pairs.size(), spell::kLiteralPairItem - 1));
  return pairs;
}

// The four arrays that say where the run of each first pair begins.
class RunDirectory {
 public:
  // The same index in all four arrays belongs to one run. Position 0x1234 goes in as 0x12 and
  // 0x34.
  void Add(std::string_view first_pair, size_t position) {
    firsts_ += first_pair[0];
    seconds_ += first_pair[1];
    high_bytes_ += static_cast<char>(position >> 8);
    low_bytes_ += static_cast<char>(position);
  }

  size_t size() const { return firsts_.size(); }
  std::string bytes() const { return firsts_ + seconds_ + high_bytes_ + low_bytes_; }

 private:
  std::string firsts_;
  std::string seconds_;
  std::string high_bytes_;
  std::string low_bytes_;
};

// With the dialects of every entry of its letters: a word that is suggested in one dialect and
// only verifies in another has an entry for each.
Entry FrequentEntry(const std::string& word, const DictionarySource& source,
                    std::span<const Entry> entries) {
  // Finds the first entry with these letters, whatever its capitals. If that one is written
  // differently, the word is refused, even when a later entry would match.
  const auto lowest =
      std::ranges::lower_bound(entries, spell::SpLowerCopy(word), {}, &Entry::lowered);
  if (lowest == entries.end() || lowest->word.text != word) {
    throw Refusal(word, "is frequent, but not the lowest form of a listed word");
  }
  Entry entry = *lowest;
  // Only entries that follow directly are merged, so those with the same text must stand side by
  // side.
  for (auto same = lowest + 1; same != entries.end() && same->word.text == word; ++same) {
    entry.word.dialect |= same->word.dialect;
  }
  // The length shares a byte with the marks, so it must fit under the mask. Of the capitals, the
  // table has room only for an initial one.
  if (entry.case_class > spell::CaseClass::kInitial || word.size() > spell::kFrequentLengthMask) {
    throw Refusal(word, "is frequent, but has inner capitals or over 31 letters");
  }
  // An English slot holds the article bits where other languages have the dialects, so a narrower
  // dialect could not be recorded.
  if (source.language == spell::Language::kEnglish && entry.word.dialect != spell::kBothDialects) {
    throw Refusal(word, "is frequent, but not in every English dialect");
  }
  return entry;
}

// Nothing when a word finds both of its slots taken.
std::optional<Bytes> PlaceFrequentWords(std::span<const Entry> frequent, bool english,
                                        size_t slot_count) {
  Bytes table(spell::kFrequentArrays * slot_count);
  for (const Entry& entry : frequent) {
    const spell::WordHash hash = spell::SpWordHash(entry.lowered);
    const auto slots = spell::FrequentSlots(hash, slot_count);
    // A zero in the first array means a free slot. A placed word never leaves a zero there,
    // because that byte includes its length.
    const auto slot = std::ranges::find(slots, std::byte{0}, [&](size_t at) { return table[at]; });
    if (slot == slots.end()) return std::nullopt;

    // For English, the last class byte is the one that carries the article bits.
    const int marks = english ? (entry.word.class_bytes.back() & spell::kArticleBits)
                                    << spell::kFrequentEnglishShift
                              : entry.word.dialect & spell::kBothDialects;
    const int capital =
        entry.case_class == spell::CaseClass::kInitial ? spell::kFrequentInitialCapital : 0;
    // A slot is spread over parallel arrays: with 8 slots, slot 3 uses bytes 3, 11 and 19.
    WriteLe<uint8_t>(table, *slot, marks | entry.lowered.size());
    WriteLe<uint8_t>(table, slot_count + *slot, capital | hash.high_byte());
    WriteLe<uint8_t>(table, 2 * slot_count + *slot, hash.low_byte());
  }
  return table;
}

}  // namespace

Bytes KeySpaceTable(std::span<const Entry> entries) {
  // The set drops keys that several entries share, and its order has to bring equal first pairs
  // together, since each run is written in one piece.
  std::set<Key> keys;
  for (const Entry& entry : entries) keys.emplace(entry.lowered);
  const std::vector<std::string_view> pairs = CommonestLastPairs(keys);

  // The head, the two pair tables, the runs, and last their directory. Positions count from 1.
  std::string body(spell::kKeySpaceHeadSize + 2 * spell::kPairTableSize, '\0');
  for (size_t i = 0; i < pairs.size(); ++i) {
    body[spell::kKeySpaceHeadSize + i] = pairs[i][0];
    body[spell::kKeySpaceHeadSize + spell::kPairTableSize + i] = pairs[i][1];
  }
  RunDirectory directory;
  std::string_view run;
  for (const Key& key : keys) {
    // `run` starts empty, so the first key opens a run too. The position is taken before the key's
    // item is added, and so points at the run's first item.
    if (FirstPair(key) != run) directory.Add(run = FirstPair(key), body.size() + 1);
    const auto pair = std::ranges::find(pairs, LastPair(key));
    if (pair != pairs.end()) {
      // A common pair takes one byte: the pair at index 0 becomes item 1.
      body += static_cast<char>(pair - pairs.begin() + 1);
    } else {
      body.append(1, static_cast<char>(spell::kLiteralPairItem)).append(LastPair(key));
    }
  }
  // A closing element, one past the last item, so that the last run ends where the next element
  // begins, as the others do.
  directory.Add(run, body.size() + 1);

  Bytes table;
  // The head: the position of the directory, the number of its elements with the closing one, and
  // the position of the first pair table. The body kept room for the head only to make positions
  // count from the table's start, so that room is cut off below.
  AppendBe<uint16_t>(table, body.size() + 1);
  AppendBe<uint16_t>(table, directory.size());
  AppendBe<uint16_t>(table, spell::kKeySpaceHeadSize + 1);
  Append(table, AsBytes(body.substr(spell::kKeySpaceHeadSize) + directory.bytes()));
  return table;
}

Bytes FrequentWordTable(const DictionarySource& source, std::span<const Entry> entries) {
  if (source.frequent_words.empty()) return {};
  std::vector<Entry> frequent;
  frequent.reserve(source.frequent_words.size());
  for (const std::string& word : source.frequent_words) {
    frequent.push_back(FrequentEntry(word, source, entries));
  }
  const bool english = source.language == spell::Language::kEnglish;
  // Tries powers of two from the smallest that could hold the words, so 5 words start with 8
  // slots. Each doubling places all of them anew, because the slots depend on the count.
  for (size_t slot_count = std::bit_ceil(frequent.size());
       slot_count * spell::kFrequentArrays <= spell::kMaxTableSize; slot_count *= 2) {
    if (auto table = PlaceFrequentWords(frequent, english, slot_count)) return std::move(*table);
  }
  throw Refusal("there are too many frequent words for each to find a slot");
}

Bytes RuleTable(const DictionarySource& source) {
  // Rules are counted before duplicates are dropped, so repeated ones use up the limit too.
  if (source.rules.size() > kMaxRules) throw Refusal("there are over 254 rules");
  const auto padded = [](std::string part) {
    // A part must not be longer than kRulePartSize, or the subtraction would wrap.
    return part.append(spell::kRulePartSize - part.size(), ' ');
  };
  // The set sorts the records by their bytes and keeps one of each, so the order of the source's
  // rules is lost.
  std::set<std::string> records;
  for (const spell::Rule& rule : source.rules)
    records.insert(padded(rule.wrong) + padded(rule.right));

  Bytes table;
  for (const std::string& record : records) Append(table, AsBytes(record));
  return table;
}

Bytes PairTable(const DictionarySource& source) {
  std::string table;
  for (const spell::MisspellingPair& pair : source.pairs) {
    // Both texts end in a zero byte, and the pairs keep the source's order.
    table += pair.misspelling + '\0' + pair.correction + '\0';
  }
  return ToBytes(table);
}

Bytes StrategyTable(const DictionarySource& source) {
  Bytes table;
  for (size_t column = 0; column < spell::kStrategyColumns; ++column) {
    // The table goes column by column: rows a and b become a0 b0 a1 b1 and so on.
    for (const StrategyRow& row : source.strategies) AppendLe<uint8_t>(table, row[column]);
  }
  return table;
}

Bytes RepeatExceptionTable(const DictionarySource& source) {
  std::string list;
  for (const std::string& word : source.repeat_exceptions) {
    list += list.empty() ? word : ' ' + word;
  }
  return ToBytes(list);
}

}  // namespace qx::mkdict
