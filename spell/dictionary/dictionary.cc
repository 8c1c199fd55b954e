#include "spell/dictionary/dictionary.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "spell/characters.h"
#include "spell/dictionary/affix_table.h"

namespace qx::spell {
namespace {

// A noted place costs some 36 bytes. Every eighth entry's fits the room beside the bytes of blocks
// up to this size; beyond it, every sixteenth entry's keeps a session within 8 MB. Blocks of some
// 600 short entries each take over four times their size as indexes at every eighth.
constexpr size_t kMaxBytesForDenseIndexes = (size_t{7} << 20) / 4;
constexpr size_t kDenseEntriesApart = 8;
constexpr size_t kSparseEntriesApart = 16;

// A block decodes to at most some 21 times its size in the dictionaries made so far. A dictionary
// whose blocks this many times over fit the room is expected to be kept whole, and its blocks get
// an arena.
constexpr size_t kDecodedPerBlockByte = 24;
// And to at least this many times in those made so far: a dictionary whose blocks so many times
// over do not fit the room is sure to outgrow it when all of its blocks are needed.
constexpr size_t kFewestDecodedPerBlockByte = 12;

constexpr size_t kEnglishVariantSize = 3;

bool HasSignature(ByteView header) {
  return std::ranges::all_of(DicHeader::kSignature, [header](DicHeader::FixedByte fixed) {
    return ReadLe<uint8_t>(header, fixed.offset) == fixed.value;
  });
}

// For keys of one length, which are too short to be worth a call of memcmp.
constexpr auto kKeyIsBelow = [](std::string_view a, std::string_view b) {
  const auto [in_a, in_b] = std::ranges::mismatch(a, b);
  return in_a != a.end() && Byte(*in_a) < Byte(*in_b);
};

// The first `length` letters of `text`, padded, as a number that sorts as the letters do.
uint64_t KeyNumber(std::string_view text, size_t length, char padding) {
  uint64_t number = 0;
  for (size_t i = 0; i < length; ++i)
    number = number << 8 | Byte(i < text.size() ? text[i] : padding);
  return number << (8 * (sizeof(uint64_t) - length));
}

bool IsFrequentWordTable(ByteView table) {
  return table.empty() || (table.size() % kFrequentArrays == 0 &&
                           std::has_single_bit(table.size() / kFrequentArrays));
}

}  // namespace

Dictionary::Dictionary(platform::File file, DictionaryRooms rooms)
    : file_(std::move(file)), rooms_(rooms) {}

std::variant<std::unique_ptr<Dictionary>, SpOpenStatus> Dictionary::Open(std::string_view path,
                                                                         Language language,
                                                                         DictionaryRooms rooms) {
  auto file = platform::File::Open(path, platform::Access::kRead, platform::Share::kDenyNone);
  if (!file.ok()) return SP_OPEN_NO_FILE;

  std::unique_ptr<Dictionary> dictionary(new Dictionary(*std::move(file), rooms));
  if (const auto failure = dictionary->ReadHeader(language)) return *failure;
  if (const auto failure = dictionary->SpLoadTables()) return *failure;
  return dictionary;
}

std::optional<SpOpenStatus> Dictionary::ReadHeader(Language language) {
  std::optional<Bytes> header = Read(0, DicHeader::kSize);
  if (!header) return SP_OPEN_READ_FAILED;
  header_ = std::move(*header);

  if (!HasSignature(header_)) return SP_OPEN_INVALID;
  if (Language{ReadLe<uint8_t>(header_, DicHeader::kLanguage)} != language) {
    return SP_OPEN_WRONG_LANGUAGE;
  }
  if (HeaderField(DicHeader::kBlockSize) == 0) return SP_OPEN_INVALID;
  max_word_length_ = std::min(HeaderField(DicHeader::kMaxWordLength), kMaxWordLength);
  return std::nullopt;
}

std::optional<SpOpenStatus> Dictionary::SpLoadTables() {
  uint64_t offset = HeaderField(DicHeader::kBlockSize) *
                    (HeaderField(DicHeader::kHeaderBlocks) + HeaderField(DicHeader::kBlockCount));
  for (const Table table : kTablesInFileOrder) {
    std::optional<Bytes> contents = Read(offset, HeaderField(SizeField(table)));
    if (!contents) return SP_OPEN_READ_FAILED;
    offset += contents->size();
    tables_[table] = std::move(*contents);
  }
  if (!ParseTables()) return SP_OPEN_INVALID;
  return std::nullopt;
}

bool Dictionary::ParseTables() {
  fragments_ = Fragments::Load(static_cast<int>(HeaderField(DicHeader::kCodeBits)),
                               table(Table::kFragmentTexts), table(Table::kFragmentOffsets),
                               table(Table::kFragmentLengths));
  auto pairs = ParseMisspellingPairs(table(Table::kMisspellingPairs));
  auto compounds = CompoundTables::Parse(table(Table::kCompoundIndex), table(Table::kLinks),
                                         table(Table::kLinkClasses), table(Table::kAlternatives));
  if (!fragments_ || !IsKeySpace(table(Table::kKeySpace)) || !pairs || !compounds) return false;

  compounds_ = std::move(*compounds);
  misspelling_pairs_ = std::move(*pairs);
  rules_ = ParseRules(table(Table::kRules));
  strategies_ = ParseStrategies(table(Table::kStrategies));
  has_affixes_ = !table(Table::kAffixes).empty();
  has_compounds_ = !table(Table::kCompoundIndex).empty();
  return ParseKeyIndex() && IsFrequentWordTable(table(Table::kFrequentWords)) &&
         IsAffixTable(table(Table::kAffixes));
}

bool Dictionary::ParseKeyIndex() {
  const std::string_view index = AsText(table(Table::kKeyIndex));
  const size_t key_length = ReadLe<uint8_t>(header_, DicHeader::kKeyLength);
  const size_t block_count = HeaderField(DicHeader::kBlockCount);
  if (key_length == 0 || block_count == 0 || index.size() < key_length * block_count) return false;

  for (size_t number = 0; number < block_count; ++number) {
    block_keys_.push_back(index.substr(number * key_length, key_length));
  }
  if (key_length <= sizeof(uint64_t)) {
    for (const std::string_view key : block_keys_)
      block_key_numbers_.push_back(KeyNumber(key, key_length, Key::kPadding));
    for (size_t letter = 0; letter + 1 < first_of_letter_.size(); ++letter) {
      first_of_letter_[letter] = static_cast<uint32_t>(
          std::ranges::lower_bound(block_key_numbers_, uint64_t{letter} << 56) -
          block_key_numbers_.begin());
    }
    first_of_letter_.back() = static_cast<uint32_t>(block_key_numbers_.size());
  }
  too_large_ =
      block_count * HeaderField(DicHeader::kBlockSize) * kFewestDecodedPerBlockByte > rooms_.blocks;
  decoded_.resize(block_count);
  recently_used_.resize(block_count);
  indexes_.resize(block_count);
  recently_indexed_.resize(block_count);
  last_heads_.resize(block_count, UINT64_MAX);
  respelt_.resize(block_count);
  return std::ranges::is_sorted(block_keys_);
}

std::optional<Bytes> Dictionary::Read(uint64_t offset, size_t size) const {
  Bytes bytes(size);
  if (size == 0) return bytes;
  const platform::Result<size_t> count = file_.ReadAt(offset, bytes);
  if (!count.ok() || *count != size) return std::nullopt;
  return bytes;
}

const KeySpace& Dictionary::key_space() const {
  if (!key_space_) key_space_ = ParseKeySpace(table(Table::kKeySpace)).value_or(KeySpace());
  return *key_space_;
}

std::string_view Dictionary::english_variant() const {
  return AsText(header_).substr(DicHeader::kEnglishVariant, kEnglishVariantSize);
}

std::string_view Dictionary::repeat_exceptions() const {
  const std::string_view list = AsText(table(Table::kRepeatExceptions));
  return list.substr(0, list.find('\0'));
}

BlockRange Dictionary::SpFindBlocks(std::string_view word, char padding) const {
  const size_t key_length = block_keys_.front().size();
  // Entries with a block's own key can also end the block before it.
  const auto block_before = [](size_t position) { return std::max<size_t>(position, 1) - 1; };
  if (!block_key_numbers_.empty()) {
    // Only among the keys of the same first letter.
    const uint64_t number = KeyNumber(word, key_length, padding);
    const size_t letter = number >> 56;
    const auto end = block_key_numbers_.begin() + first_of_letter_[letter + 1];
    const auto first_equal =
        std::lower_bound(block_key_numbers_.begin() + first_of_letter_[letter], end, number);
    // Blocks of one key are few: they all hold the entries of the key's letters.
    auto first_above = first_equal;
    while (first_above != end && *first_above == number) ++first_above;
    return {block_before(first_equal - block_key_numbers_.begin()),
            block_before(first_above - block_key_numbers_.begin())};
  }

  std::string key(word.substr(0, key_length));
  key.resize(key_length, padding);
  const auto [first_equal, first_above] =
      std::equal_range(block_keys_.begin(), block_keys_.end(), std::string_view(key), kKeyIsBelow);
  return {block_before(first_equal - block_keys_.begin()),
          block_before(first_above - block_keys_.begin())};
}

std::optional<Key> Dictionary::BlockKey(size_t number) const {
  if (number >= block_keys_.size()) return std::nullopt;
  return Key(block_keys_[number]);
}

std::shared_ptr<const DecodedBlock> Dictionary::Block(size_t number) {
  if (decoded_[number]) {
    recently_used_[number] = true;
    return decoded_[number];
  }

  const std::optional<Bytes> bytes = ReadBlock(number);
  if (!bytes) return nullptr;
  if (!arena_tried_) TakeArena();
  auto block = SpDecodeBlock(*bytes, *fragments_, scratch_, arena_);
  const size_t size = block->in_arena() ? 0 : block->memory_size();

  // A block in the arena takes no more room: the arena is given only before the room is outgrown,
  // and its room is counted whole, so only a block of its own can make room wanted.
  outgrown_ = outgrown_ || !HasRoomFor(size);
  MakeRoomFor(size);
  decoded_size_ += size;
  decoded_[number] = block;
  recently_used_[number] = true;
  if (has_compounds_ && !respelt_[number]) {
    RespeltEntries& respelt = respelt_[number].emplace();
    for (const DictEntry& entry : block->entries()) respelt.Note(entry);
    respelt.Finish();
    NotedRespelt();
  }
  if (++decoded_count_ == decoded_.size()) TabulateWords();
  return block;
}

// Taken at the first block that is decoded, and only when all of them are expected to fit: the
// arena is taken from the room whole, whether its blocks fill it or not. Its pages are then mapped
// in few faults, and the blocks need no allocation each.
void Dictionary::TakeArena() {
  arena_tried_ = true;
  const size_t expected =
      decoded_.size() * HeaderField(DicHeader::kBlockSize) * kDecodedPerBlockByte;
  if (expected > rooms_.blocks) return;
  auto arena = std::make_shared<BlockArena>(platform::LargeBuffer::FittingLargePages(expected));
  if (arena->size() == 0) return;
  arena_ = std::move(arena);
}

// The table is built once, when the words met have needed every block: a text that needs only a
// few blocks is not kept waiting for the rest.
void Dictionary::TabulateWords() {
  if (words_tried_ || outgrown_) return;
  words_tried_ = true;
  words_ = WordTable::Build(decoded_, block_keys_.front().size(),
                            [this](std::string_view word) { return SpFindBlocks(word); });
}

std::shared_ptr<const BlockIndex> Dictionary::Index(size_t number) {
  if (indexes_[number]) {
    recently_indexed_[number] = 1;
    return indexes_[number];
  }
  std::optional<Bytes> bytes = ReadBlock(number);
  if (!bytes) return nullptr;
  const size_t blocks_size = indexes_.size() * HeaderField(DicHeader::kBlockSize);
  const size_t entries_apart =
      blocks_size <= kMaxBytesForDenseIndexes ? kDenseEntriesApart : kSparseEntriesApart;
  // A block that has been decoded has its respelt entries noted already.
  RespeltEntries* respelt =
      has_compounds_ && !respelt_[number] ? &respelt_[number].emplace() : nullptr;
  indexes_[number] = std::make_shared<const BlockIndex>(*std::move(bytes), *fragments_,
                                                        entries_apart, scratch_.spelt, respelt);
  if (respelt) NotedRespelt();
  indexed_size_ += indexes_[number]->memory_size();
  recently_indexed_[number] = 1;
  ++indexed_count_;
  NoteLastHead(number);
  outgrown_ = outgrown_ || !HasRoomFor(0);
  MakeRoomFor(0);
  LetGoOfIndexes(number);
  return indexes_[number];
}

// Where the indexes alone outgrow the room, as they do in a dictionary of some two thousand blocks
// and more, they take turns by the same clock as decoded blocks. One is built again from the file
// when it is next needed, for about what it costs to decode its block.
void Dictionary::LetGoOfIndexes(size_t keep) {
  while (indexed_count_ > 1 && indexed_size_ > rooms_.indexes) {
    const size_t number = index_hand_;
    index_hand_ = (index_hand_ + 1) % indexes_.size();
    if (!indexes_[number] || number == keep) continue;
    if (recently_indexed_[number] != 0) {
      recently_indexed_[number] = 0;
      continue;
    }
    indexed_size_ -= indexes_[number]->memory_size();
    indexes_[number] = nullptr;
    --indexed_count_;
  }
}

void Dictionary::NoteLastHead(size_t number) {
  const BlockIndex& index = *indexes_[number];
  if (index.in_order()) last_heads_[number] = index.last_head();
}

void RespeltEntries::NoteUnbroken(std::string_view text) {
  for (size_t i = 2; i < text.size(); ++i) {
    if (text[i] != text[i - 1] || text[i] != text[i - 2]) continue;
    std::string pair(text);
    unbroken.push_back(Hash(pair.erase(i, 1)));
  }
}

// Once all but a sixty-fourth of the blocks have been read, the rest are read for their respelt
// entries alone, and those of every block are held together: a text that has needed that many
// blocks goes on asking for respelt forms, and each is then settled without a search for its
// blocks. The blocks so read are not kept, as they take no room from the blocks that words need.
// Where a block cannot be read, each block keeps its own.
void Dictionary::NotedRespelt() {
  if (respelt_gathered_ || ++respelt_noted_ < respelt_.size() - respelt_.size() / 64) return;
  respelt_gathered_ = true;
  for (size_t number = 0; number < respelt_.size(); ++number) {
    if (respelt_[number]) continue;
    std::optional<Bytes> bytes = ReadBlock(number);
    if (!bytes) return;
    BlockIndex(*std::move(bytes), *fragments_, kSparseEntriesApart, scratch_.spelt,
               &respelt_[number].emplace());
  }
  const auto append = [](std::vector<uint32_t>& to, const std::vector<uint32_t>& from) {
    to.insert(to.end(), from.begin(), from.end());
  };
  RespeltEntries& all = all_respelt_.emplace();
  for (std::optional<RespeltEntries>& block : respelt_) {
    append(all.split_points, block->split_points);
    append(all.triple_letters, block->triple_letters);
    append(all.unbroken, block->unbroken);
    block.emplace();
  }
  all.Finish();
}

bool Dictionary::MayBeUnbroken(std::string_view word) const {
  return !all_respelt_ ||
         std::ranges::binary_search(all_respelt_->unbroken, RespeltEntries::Hash(word));
}

bool Dictionary::MayHold(std::string_view word, Respelt kind) const {
  const uint32_t hash = RespeltEntries::Hash(word);
  if (all_respelt_) {
    return std::ranges::binary_search(
        kind == Respelt::kSplitPoint ? all_respelt_->split_points : all_respelt_->triple_letters,
        hash);
  }
  const BlockRange range = SpFindBlocks(word);
  for (size_t number = range.first; number <= range.last && number < respelt_.size(); ++number) {
    if (!respelt_[number]) return true;
    const std::vector<uint32_t>& hashes = kind == Respelt::kSplitPoint
                                              ? respelt_[number]->split_points
                                              : respelt_[number]->triple_letters;
    if (std::ranges::binary_search(hashes, hash)) return true;
  }
  return false;
}

bool Dictionary::HasRoomFor(size_t size) const {
  return (arena_ ? arena_->size() : 0) + indexed_size_ + decoded_size_ + size <= rooms_.blocks;
}

std::optional<Bytes> Dictionary::ReadBlock(size_t number) const {
  const size_t block_size = HeaderField(DicHeader::kBlockSize);
  return Read(DicHeader::kSize + number * block_size, block_size);
}

// The arena's room comes back only with all of its blocks, so a dictionary that outgrows its room
// after all lets go of the arena first, in one step, rather than of its blocks one by one to no
// avail. Its blocks are needed less from then on, as words are found through the blocks' indexes.
// Then a clock: the hand gives each block used since it last passed a second chance, and lets go
// of the first one that has had none. Emptying the whole cache instead would leave it half full on
// average, and a dictionary larger than the cache would keep decoding the same blocks.
void Dictionary::MakeRoomFor(size_t size) {
  if (arena_ && !HasRoomFor(size)) LetGoOfArena();
  while (decoded_count_ > 0 && !HasRoomFor(size)) {
    const size_t number = clock_hand_;
    clock_hand_ = (clock_hand_ + 1) % decoded_.size();
    if (!decoded_[number]) continue;
    if (recently_used_[number]) {
      recently_used_[number] = false;
      continue;
    }
    decoded_size_ -= decoded_[number]->memory_size();
    LetGo(number);
  }
}

// Never taken again: a dictionary that has outgrown its room decodes no block into an arena.
void Dictionary::LetGoOfArena() {
  for (size_t number = 0; number < decoded_.size(); ++number) {
    if (decoded_[number] && decoded_[number]->in_arena()) LetGo(number);
  }
  arena_.reset();
}

void Dictionary::LetGo(size_t number) {
  decoded_[number] = nullptr;
  --decoded_count_;
  words_.reset();
}

}  // namespace qx::spell
