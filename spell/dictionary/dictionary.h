// An open main dictionary. Its tables are in memory; its word blocks are read when first needed.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/bytes.h"
#include "platform/file.h"
#include "quarrix/spelling.h"
#include "spell/dictionary/block.h"
#include "spell/dictionary/block_index.h"
#include "spell/dictionary/compound_tables.h"
#include "spell/dictionary/format.h"
#include "spell/dictionary/fragments.h"
#include "spell/dictionary/tables.h"
#include "spell/dictionary/word_table.h"
#include "spell/languages.h"

namespace qx::spell {

struct BlockRange {
  size_t first = 0;
  size_t last = 0;
};

// What a session may keep of a dictionary's blocks, beside its tables.
struct DictionaryRooms {
  // Decoded and indexed blocks are kept up to this many bytes, which holds a full English
  // dictionary decoded.
  size_t blocks = size_t{5} << 20;
  // Indexes alone may take more: a dictionary of two thousand blocks and more is searched quickly
  // in any order only with all of its indexes. Beyond this, they take turns, and a session stays
  // within 8 MB.
  size_t indexes = (size_t{29} << 20) / 4;
};

class Dictionary {
 public:
  // Gives the dictionary, or the reason why it cannot be used.
  static std::variant<std::unique_ptr<Dictionary>, SpOpenStatus> Open(std::string_view path,
                                                                      Language language,
                                                                      DictionaryRooms rooms = {});

  // As it is in the file; empty when absent.
  ByteView table(Table table) const { return tables_.at(table); }
  bool has_affixes() const { return has_affixes_; }
  bool has_compounds() const { return has_compounds_; }
  size_t max_word_length() const { return max_word_length_; }
  std::string_view english_variant() const;
  std::string_view repeat_exceptions() const;

  const CompoundTables& compounds() const { return compounds_; }
  // Built when first asked for: only corrections need it, and the open has checked the table.
  const KeySpace& key_space() const;
  const std::vector<Rule>& rules() const { return rules_; }
  const std::vector<MisspellingPair>& misspelling_pairs() const { return misspelling_pairs_; }
  const std::vector<StrategyRecord>& strategies() const { return strategies_; }

  // The blocks that can hold `word`, when it is padded to the length of the index's keys.
  BlockRange SpFindBlocks(std::string_view word, char padding = Key::kPadding) const;

  // The key of a block's first entry; nothing beyond the last block.
  std::optional<Key> BlockKey(size_t number) const;

  // Null when the block cannot be read.
  std::shared_ptr<const DecodedBlock> Block(size_t number);

  // Once the decoded blocks have outgrown their room, a block that is not kept decoded is read
  // through its index instead: decoding a block in full to search it once costs many times what
  // reading a few of its entries does.
  bool outgrown() const { return outgrown_; }
  // Whether words are sought through the blocks' indexes: once outgrown, and from the start in a
  // dictionary whose blocks are sure to outgrow the room, as decoding a block to search it a few
  // times costs more than indexing it.
  bool seeks_through_indexes() const { return outgrown_ || too_large_; }
  bool keeps(size_t number) const { return decoded_[number] != nullptr; }

  // Kept once read, as long as the room allows. A reader holds on to the index it reads, which
  // stays until it is done even where the dictionary has let go of it: a lookup made while a
  // block's entries are read may need the room. Null when the block cannot be read.
  std::shared_ptr<const BlockIndex> Index(size_t number);

  // Whether every entry of the block is known to come before a word whose head is `word_head`,
  // without a look at the block: only once it has been indexed, and only where the heads of the
  // word and of its last entry differ. The blocks before a word's own are passed over so without a
  // read of memory of theirs.
  bool EndsBefore(size_t number, uint64_t word_head) const {
    return last_heads_[number] < word_head;
  }

  // Whether a lookup of `word` can find an entry with a split point, or one with a letter three
  // times in a row: false only where every block that can hold the word has been read and has no
  // such entry of its letters. Only a dictionary with compound tables notes them, as only its
  // words are respelt; in another, every word may be held. Once nearly every block has been read,
  // the answer needs no search for the word's blocks.
  enum class Respelt : uint8_t { kSplitPoint, kTripleLetter };
  bool MayHold(std::string_view word, Respelt kind) const;
  // Whether `word` may be an entry with a letter three times in a row, written with it twice at
  // one such place: false only once the blocks' respelt entries are held together and none is.
  bool MayBeUnbroken(std::string_view word) const;

  // Once every block is kept decoded, the words are found through a table of them; null before,
  // and where the blocks do not allow one.
  const WordTable* words() const { return words_.get(); }

 private:
  Dictionary(platform::File file, DictionaryRooms rooms);

  // These give the reason for a failure.
  std::optional<SpOpenStatus> ReadHeader(Language language);
  std::optional<SpOpenStatus> SpLoadTables();

  bool ParseTables();
  bool ParseKeyIndex();
  size_t HeaderField(size_t offset) const { return ReadBe<uint16_t>(header_, offset); }
  std::optional<Bytes> Read(uint64_t offset, size_t size) const;
  std::optional<Bytes> ReadBlock(size_t number) const;
  bool HasRoomFor(size_t size) const;
  // Lets go of decoded blocks until one of `size` bytes fits.
  void MakeRoomFor(size_t size);
  void LetGoOfArena();
  void LetGo(size_t number);
  // Lets go of indexes but that of block `keep` until they fit their own room.
  void LetGoOfIndexes(size_t keep);
  void TabulateWords();
  void NoteLastHead(size_t number);
  void TakeArena();
  void NotedRespelt();

  platform::File file_;
  DictionaryRooms rooms_;
  Bytes header_;
  std::map<Table, Bytes> tables_;
  bool has_affixes_ = false;
  bool has_compounds_ = false;
  size_t max_word_length_ = 0;

  std::optional<Fragments> fragments_;
  std::vector<std::string_view> block_keys_;  // Into the key index.
  // The same keys as numbers that sort alike, when a key fits in one; else empty.
  std::vector<uint64_t> block_key_numbers_;
  // Where the numbers of each first letter begin, and after the last letter their end.
  std::array<uint32_t, 257> first_of_letter_{};
  CompoundTables compounds_;
  mutable std::optional<KeySpace> key_space_;
  std::vector<Rule> rules_;
  std::vector<MisspellingPair> misspelling_pairs_;
  std::vector<StrategyRecord> strategies_;

  std::vector<std::shared_ptr<const DecodedBlock>> decoded_;  // By number; null until needed.
  std::vector<bool> recently_used_;  // By number, for the choice of the block to let go.
  size_t clock_hand_ = 0;
  size_t decoded_size_ = 0;  // Of the blocks outside the arena.
  size_t decoded_count_ = 0;
  std::shared_ptr<BlockArena> arena_;
  bool arena_tried_ = false;
  bool words_tried_ = false;
  std::unique_ptr<const WordTable> words_;
  BlockScratch scratch_;

  std::vector<std::shared_ptr<const BlockIndex>> indexes_;  // By number; null until needed.
  std::vector<uint8_t> recently_indexed_;  // By number, for the choice of the index to let go.
  size_t index_hand_ = 0;
  size_t indexed_count_ = 0;
  // By number, the head of the last entry of each indexed block in order; else the highest head,
  // which no word's head is above.
  std::vector<uint64_t> last_heads_;
  std::vector<std::optional<RespeltEntries>> respelt_;  // By number; none until read.
  size_t respelt_noted_ = 0;
  bool respelt_gathered_ = false;
  // Those of every block together, once gathered; the blocks' own are then let go.
  std::optional<RespeltEntries> all_respelt_;
  size_t indexed_size_ = 0;  // Taken from the room for decoded blocks.
  bool outgrown_ = false;
  bool too_large_ = false;
};

}  // namespace qx::spell
