/*
 * Assembles a dictionary file from its source: the header, the blocks of entries and then the
 * tables. The fragment codes are derived from all entries in encoded form before BlockWriter packs
 * the first of them, and the key index is complete only after the last. The header comes first in
 * the file but is made near the end, since it records the block count and the size of each table.
 */
#include "tools/dictionary/compiler.h"

#include <algorithm>
#include <climits>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tools/dictionary/affix_table.h"
#include "tools/dictionary/compound_tables.h"
#include "tools/dictionary/entries.h"
#include "tools/dictionary/fragment_coder.h"
#include "tools/dictionary/tables.h"

namespace qx::mkdict {
namespace {

using spell::DicHeader;
using spell::Table;
using Tables = std::map<Table, Bytes>;

// The bytes of the entries, and how often each occurs.
std::map<std::string, int> Samples(std::span<const Entry> entries) {
  // Encodes each entry against the one before it, as BlockWriter does within a block, so that the
  // counts reflect what will mostly be written.
  std::map<std::string, int> samples;
  std::string_view previous;
  for (const Entry& entry : entries) {
    ++samples[EncodeEntry(entry, previous)];
    // Letters that are spelt as capitals here may be kept by an entry that comes to begin a block.
    if (entry.case_class > spell::CaseClass::kInitial) samples.try_emplace(entry.lowered, 0);
    previous = entry.lowered;
  }
  return samples;
}

// Fills one block after another. An entry never spans two, and zero bits pad the rest.
class BlockWriter {
 public:
  BlockWriter(const DictionarySource& source, const FragmentCoder& coder)
      : block_size_(source.block_size), code_bits_(source.code_bits), coder_(coder) {}

  // An entry that does not fit moves to a new block. With blocks of 1024 bytes and 12-bit codes,
  // two codes at bit 8180 would end at 8204, past 8192, so the entry starts at bit 8192. At the
  // start there are no blocks, and the first entry opens one in the same way.
  void Add(const Entry& entry) {
    std::vector<uint16_t> codes = coder_.Encode(EncodeEntry(entry, previous_));
    if (bits_used_ + codes.size() * code_bits_ > blocks_.size() * CHAR_BIT) {
      bits_used_ = blocks_.size() * CHAR_BIT;
      blocks_.resize(blocks_.size() + block_size_);
      // The index gets one key for each block, that of the block's first entry.
      Append(key_index_, AsBytes(spell::Key(entry.lowered).padded()));
      // The first entry of a block is encoded again without a predecessor, so that a block can be
      // decoded without the one before it.
      codes = coder_.Encode(EncodeEntry(entry, ""));
    }
    for (const uint16_t code : codes) Write(code);
    previous_ = entry.lowered;
  }

  const Bytes& blocks() const { return blocks_; }
  const Bytes& key_index() const { return key_index_; }

 private:
  void Write(uint16_t code) {
    // The highest bit of a code goes first. Bit 10 of the blocks is 0x20 in byte 1. Zeros need no
    // writing, as new blocks are filled with them.
    for (int bit = code_bits_ - 1; bit >= 0; --bit, ++bits_used_) {
      if ((code >> bit & 1) == 0) continue;
      blocks_[bits_used_ / CHAR_BIT] |= std::byte{0x80} >> bits_used_ % CHAR_BIT;
    }
  }

  size_t block_size_;
  int code_bits_;
  const FragmentCoder& coder_;
  Bytes blocks_;
  Bytes key_index_;
  size_t bits_used_ = 0;
  // A view into the last entry added, so the entries must stay where they are between calls to
  // Add.
  std::string_view previous_;
};

Bytes Header(const DictionarySource& source, std::span<const Entry> entries, size_t block_count,
             const Tables& tables) {
  const auto length = [](const Entry& entry) { return entry.lowered.size(); };
  Bytes header(DicHeader::kSize);
  for (const auto& [offset, value] : DicHeader::kSignature) WriteLe<uint8_t>(header, offset, value);
  WriteLe<uint8_t>(header, DicHeader::kLanguage, static_cast<uint8_t>(source.language));
  WriteLe<uint8_t>(header, DicHeader::kKeyLength, spell::Key::kLetters);
  WriteBe<uint16_t>(header, DicHeader::kBlockSize, source.block_size);
  WriteBe<uint16_t>(header, DicHeader::kHeaderBlocks, DicHeader::kSize / source.block_size);
  WriteBe<uint16_t>(header, DicHeader::kBlockCount, block_count);
  WriteBe<uint16_t>(header, DicHeader::kMaxWordLength,
                    length(*std::ranges::max_element(entries, {}, length)));
  WriteBe<uint16_t>(header, DicHeader::kCodeBits, source.code_bits);

  for (const auto& [table, contents] : tables) {
    // A size has only 16 bits in the header, and a larger one would be cut without notice.
    if (contents.size() > spell::kMaxTableSize) {
      throw Refusal("the table of header field " + std::to_string(SizeField(table)) + " needs " +
                    std::to_string(contents.size()) + " bytes, and can have only 65535");
    }
    WriteBe<uint16_t>(header, SizeField(table), contents.size());
  }
  return header;
}

}  // namespace

Bytes CompileDictionary(const DictionarySource& source) {
  std::vector<Entry> entries = MakeEntries(source);
  Bytes compound_index = CompoundIndex(source, entries);
  const FragmentCoder coder(Samples(entries), source.code_bits);
  BlockWriter writer(source, coder);
  for (const Entry& entry : entries) writer.Add(entry);

  Tables tables = source.ready_tables;
  // Inserting into a map leaves existing keys alone, so a ready table from the source takes
  // precedence over the one computed here. The computed one is still made, and can still throw a
  // Refusal.
  tables.insert({{Table::kFrequentWords, FrequentWordTable(source, entries)},
                 {Table::kFragmentTexts, coder.texts()},
                 {Table::kFragmentOffsets, coder.offsets()},
                 {Table::kFragmentLengths, coder.lengths()},
                 {Table::kKeyIndex, writer.key_index()},
                 {Table::kKeySpace, KeySpaceTable(entries)},
                 {Table::kAffixes, AffixTable(source)},
                 {Table::kCompoundIndex, std::move(compound_index)},
                 {Table::kLinks, LinkTable(source)},
                 {Table::kLinkClasses, LinkClassTable(source)},
                 {Table::kAlternatives, AlternativeTable(source)},
                 {Table::kRules, RuleTable(source)},
                 {Table::kMisspellingPairs, PairTable(source)},
                 {Table::kStrategies, StrategyTable(source)},
                 {Table::kRepeatExceptions, RepeatExceptionTable(source)}});

  // Blocks are added whole, so this division leaves no remainder.
  Bytes file = Header(source, entries, writer.blocks().size() / source.block_size, tables);
  Append(file, writer.blocks());
  // The header is given sizes but no offsets for the tables, so their places follow from this
  // order. A table that is not in the map is created empty here and adds nothing, in line with the
  // zero size that the header has for it.
  for (const Table table : spell::kTablesInFileOrder) Append(file, tables[table]);
  return file;
}

}  // namespace qx::mkdict
