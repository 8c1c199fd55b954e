/*
 * Compiles a text of hyphenation patterns and exceptions into a binary file. ParsePatterns checks
 * the text and collects it in a PatternSource, encoding the exceptions on the way. SortedPatterns
 * then divides the patterns by length: short ones go into two hash tables, long ones into blocks.
 * CompilePatterns builds all of these first, because the values written after the header hold
 * their sizes. Whatever does not fit ends in a Refusal.
 */
#include "tools/hyphenation/compiler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "spell/hyphen/format.h"
#include "tools/dictionary/source_text.h"

namespace qx::mkdict {
namespace {

using namespace spell::hyphen;

// How many slots an entry may try. The number also goes into the file, for both hash tables.
constexpr size_t kProbes = 8;
// The next power of two, 0x10000, would not fit the 16-bit values that hold the slot counts.
constexpr size_t kMaxSlots = 0x8000;
constexpr size_t kMaxBlocks = 1024;

// Levels are one longer than their letters: level i stands before letter i, and the last one after
// them all. The settings fill part of `values`, and CompilePatterns the rest.
struct PatternSource {
  spell::Language language{};
  bool only_at_hyphens = false;
  std::array<uint16_t, kTableValues> values{};
  std::map<std::string, std::string> patterns;  // The letters, and a level around each.
  std::set<uint16_t> exception_keys;
  Bytes exceptions;
};

void AddSetting(const Fields& fields, PatternSource& source) {
  if (fields.size() != 2) throw Refusal("a setting is a name and a value");
  if (fields[0] == "language") {
    source.language = spell::Language{ParseByte(fields[1], 10)};
  } else if (fields[0] == "letters-before" || fields[0] == "letters-after") {
    // Stored less one, so "letters-before 2" gives 1. The minimum of 1 keeps the subtraction from
    // wrapping.
    source.values[fields[0] == "letters-before" ? kLettersBeforeLessOne : kLettersAfterLessOne] =
        ParseNumber(fields[1], 10, 1, spell::kMaxWordLength) - 1;
  } else if (fields[0] == "mode" && fields[1] == "i") {
    source.only_at_hyphens = true;
  } else {
    throw Refusal(fields[0], "is no setting, or cannot have that value");
  }
}

// A digit sets the level at the current place, and a letter opens a new place with level 0. "a1b"
// gives the letters "ab" and the levels 0, 1, 0. A written 0 is refused, and a dot counts as a
// letter.
void AddPattern(std::string_view text, PatternSource& source) {
  std::string letters;
  std::string levels(1, '\0');
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      levels.back() = static_cast<char>(ParseNumber({&c, 1}, 10, 1, kMaxLevel));
    } else {
      letters += c == '.' ? kFrame : spell::Lower(c);
      levels += '\0';
    }
  }
  // The pattern is entered only if its length passes. Two patterns that differ only in their
  // levels have the same letters, so the second is refused.
  if (letters.empty() || letters.size() > spell::kMaxWordLength ||
      !source.patterns.emplace(letters, levels).second) {
    throw Refusal(text, "has no letters, over 64, or those of another pattern");
  }
}

void AddException(std::string_view text, PatternSource& source) {
  // This looks at the language read so far, so the language setting must come before the first
  // exception.
  if (!HasExceptions(source.language)) throw Refusal("this language has no exceptions");
  std::string word;
  std::map<size_t, ExceptionKind> marks;
  for (const char c : text) {
    // At the start of a word, a hyphen or equals sign is taken as a letter, since there is none
    // before it to mark.
    if (word.empty() || (c != '-' && c != '=')) {
      word += spell::Lower(c);
    } else {
      // A mark is kept under the index of the letter before it: "ab-c" marks position 1.
      marks[word.size() - 1] =
          c == '-' ? ExceptionKind::kBreak : ExceptionKind::kBreakRestoringLetter;
    }
  }
  // An exception without marks still needs a record, to say that the word has no break.
  if (marks.empty()) marks[0] = ExceptionKind::kNoBreak;
  // The file holds only this key and not the word, so two exceptions with the same key could not
  // be told apart.
  const uint16_t key = TextKey(spell::SpWordHash(word), word.size());
  if (word.size() > spell::kMaxWordLength || !source.exception_keys.insert(key).second) {
    throw Refusal(text, "has over 64 letters, or the key of another exception");
  }
  // Each mark makes a record of three bytes: the key, then the kind and the position in one byte.
  // A word's records follow each other by rising position.
  for (const auto& [position, kind] : marks) {
    AppendBe<uint16_t>(source.exceptions, key);
    AppendBe<uint8_t>(source.exceptions,
                      static_cast<size_t>(kind) << kExceptionKindShift | position);
  }
}

PatternSource ParsePatterns(std::string_view text) {
  PatternSource source;
  ForEachSectionLine(text, [&source](std::string_view section, const Fields& fields) {
    if (section == "[settings]") return AddSetting(fields, source);
    // Lines before the first section arrive with an empty name and are refused here too.
    if (section != "[patterns]" && section != "[exceptions]") {
      throw Refusal(fields[0], "is in no known section");
    }
    for (const std::string_view item : fields) {
      (section == "[patterns]" ? AddPattern : AddException)(item, source);
    }
  });
  // The zero value means that no language was set, so a setting of 0 is refused as well.
  if (source.language == spell::Language{}) throw Refusal("the language is not set");
  // The size goes into a 16-bit value of the file.
  if (source.exceptions.size() > UINT16_MAX) throw Refusal("there are too many exceptions");
  return source;
}

struct HashedEntry {
  spell::WordHash hash;
  Bytes bytes;
};

struct SortedPatterns {
  std::vector<HashedEntry> pairs;
  std::vector<HashedEntry> sequences;
  std::map<std::string, std::string> long_ones;

  void Add(const std::string& letters, const std::string& levels) {
    // A long pattern keeps all its levels in one piece. A shorter one is split below into an entry
    // for each level that is not 0.
    if (letters.size() > kMaxHashedLetters) {
      long_ones[letters] = levels;
      return;
    }
    const spell::WordHash hash = spell::SpWordHash(letters);
    for (size_t place = 0; place < levels.size(); ++place) {
      if (levels[place] == 0) continue;
      // A level between two letters has a table of its own. Its entries need no place, since it is
      // always 1, and so take two bytes where the others take three.
      if (letters.size() == 2 && place == 1) {
        AppendBe<uint16_t>(pairs.emplace_back(HashedEntry{hash}).bytes,
                           PairKey(hash) << kLevelBits | levels[place]);
      } else {
        Bytes& bytes = sequences.emplace_back(HashedEntry{hash}).bytes;
        AppendBe<uint16_t>(bytes, TextKey(hash, letters.size()));
        AppendBe<uint8_t>(bytes, place << kLevelBits | levels[place]);
      }
    }
  }
};

// Puts each entry in the first free slot of its probe sequence, or returns nothing when one finds
// none within kProbes. Each entry must hold exactly `entry_size` bytes, since the copy does not
// check.
std::optional<Bytes> Place(const std::vector<HashedEntry>& entries, size_t entry_size,
                           size_t slot_count) {
  Bytes table(slot_count * entry_size);
  std::vector<bool> taken(slot_count);
  for (const HashedEntry& entry : entries) {
    spell::Probe probe = FirstProbe(entry.hash, slot_count);
    while (probe.count() < kProbes && taken[probe.slot()]) probe.Next();
    if (probe.count() == kProbes) return std::nullopt;
    taken[probe.slot()] = true;
    std::ranges::copy(entry.bytes, &table[probe.slot() * entry_size]);
  }
  return table;
}

// Mostly empty, since every entry that a search passes is a chance of a false match.
Bytes HashTable(const std::vector<HashedEntry>& entries, size_t entry_size) {
  // At most a quarter of the slots are used: 100 entries begin with 512. No entries give a single
  // zeroed slot, so the mask is still valid.
  for (size_t slots = std::bit_ceil(4 * entries.size()); slots <= kMaxSlots; slots *= 2) {
    if (std::optional<Bytes> table = Place(entries, entry_size, slots)) return std::move(*table);
  }
  throw Refusal("there are too many short patterns");
}

std::vector<std::string> Blocks(const std::map<std::string, std::string>& patterns) {
  if (patterns.empty()) return {};
  for (size_t count = 1; count <= kMaxBlocks; count *= 2) {
    // Each try starts with empty blocks, because the block of a pattern depends on their count.
    // The count doubles until every block is within kBlockSize.
    std::vector<std::string> blocks(count);
    for (const auto& [letters, levels] : patterns) {
      std::string& block = blocks[BlockOf(letters, count)];
      // A record is the number of letters, the letters and the levels: 5 letters take 1 + 5 + 6 =
      // 12 bytes.
      block += static_cast<char>(letters.size());
      block += letters;
      block += levels;
    }
    const auto fits = [](const std::string& block) { return block.size() <= kBlockSize; };
    if (std::ranges::all_of(blocks, fits)) return blocks;
  }
  throw Refusal("too many long patterns begin alike");
}

Bytes Header(const PatternSource& source) {
  // The header takes a whole block, and what is not set below stays zero, the mode included.
  Bytes header(kBlockSize);
  WriteBe<uint8_t>(header, 0, FileHeader::kMark);
  for (const auto& [offset, value] : FileHeader::kSignature)
    WriteBe<uint16_t>(header, offset, value);
  WriteBe<uint16_t>(header, FileHeader::kLanguage, static_cast<uint8_t>(source.language));
  if (source.only_at_hyphens)
    WriteBe<uint16_t>(header, FileHeader::kMode, FileHeader::kOnlyAtHyphens);
  return header;
}

void PadToBlock(Bytes& file) {
  // Rounds up to whole blocks, and leaves a size alone that already is a multiple.
  file.resize((file.size() + kBlockSize - 1) / kBlockSize * kBlockSize);
}

}  // namespace

Bytes CompilePatterns(std::string_view text) {
  const PatternSource source = ParsePatterns(text);
  SortedPatterns sorted;
  for (const auto& [letters, levels] : source.patterns) sorted.Add(letters, levels);
  const Bytes pairs = HashTable(sorted.pairs, kPairEntrySize);
  const Bytes sequences = HashTable(sorted.sequences, kSequenceEntrySize);
  const std::vector<std::string> blocks = Blocks(sorted.long_ones);

  std::array<uint16_t, kTableValues> values = source.values;
  values[kPairCount] = pairs.size() / kPairEntrySize;
  // The slot counts are powers of two, so one less is a mask: 512 slots give 511.
  values[kPairMask] = values[kPairCount] - 1;
  values[kSequenceCount] = sequences.size() / kSequenceEntrySize;
  values[kSequenceMask] = values[kSequenceCount] - 1;
  values[kPairProbes] = values[kSequenceProbes] = kProbes;
  values[kExceptionBytes] = source.exceptions.size();
  values[kBlockCount] = blocks.size();

  Bytes file = Header(source);
  for (const uint16_t value : values) AppendBe<uint16_t>(file, value);
  // Sequences come before pairs, and the exceptions last. None of them is padded, so where one
  // starts follows from the sizes before it.
  for (const Bytes* table : {&sequences, &pairs, &source.exceptions}) Append(file, *table);
  // The long patterns must begin at a block boundary.
  PadToBlock(file);
  for (std::string block : blocks) {
    // The zeros after the last record read as a length of 0, which no pattern has.
    block.resize(kBlockSize);
    Append(file, AsBytes(block));
  }
  return file;
}

}  // namespace qx::mkdict
