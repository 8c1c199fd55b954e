#include "spell/dictionary/block.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "spell/characters.h"

namespace qx::spell {
namespace {

// No dictionary comes near this. It bounds what a damaged block can make of long fragments.
constexpr size_t kMaxEntriesPerBlock = 0x10000;

// Codes are packed highest bit first, without regard to byte boundaries.
class CodeReader {
 public:
  CodeReader(ByteView bytes, int code_bits) : bytes_(bytes), code_bits_(code_bits) {}

  uint16_t Next() {
    while (held_bits_ < code_bits_) {
      if (position_ == bytes_.size()) return kEndOfBlockCode;
      held_ = held_ << 8 | std::to_integer<uint32_t>(bytes_[position_++]);
      held_bits_ += 8;
    }
    held_bits_ -= code_bits_;
    return held_ >> held_bits_ & ((uint32_t{1} << code_bits_) - 1);
  }

 private:
  ByteView bytes_;
  int code_bits_;
  size_t position_ = 0;
  uint32_t held_ = 0;
  int held_bits_ = 0;
};

class EntryParser {
 public:
  // The entries go to `scratch`, which is emptied first.
  explicit EntryParser(BlockScratch& scratch)
      : entries_(scratch.entries), letters_(scratch.letters) {
    entries_.clear();
    letters_.clear();
  }

  // False once the bytes stop making sense.
  bool Take(std::string_view bytes) {
    return std::ranges::all_of(bytes, [this](char byte) { return TakeByte(Byte(byte)); });
  }

  // Copies the entries out at their size, leaving the scratch with its room for the next block.
  DecodedBlock Finish() {
    if (expect_ == Expect::kFlag) entries_.pop_back();  // Cut short by the end of the block.
    return {entries_, letters_};
  }

 private:
  enum class Expect { kHead, kLetterOrCount, kFlag };

  bool TakeByte(uint8_t byte) {
    if (expect_ == Expect::kHead) return TakeHead(byte);
    if (expect_ == Expect::kFlag) return TakeFlag(byte);
    return byte > kMaxFlagBytes ? TakeLetter(static_cast<char>(byte)) : TakeCount(byte);
  }

  bool TakeHead(uint8_t head) {
    const size_t previous = std::min(length_, kMaxKeptLength);
    const size_t dropped = head & kHeadDropMask;
    if (dropped > previous) return false;
    length_ = previous - dropped;

    mixed_ = (head & kHeadMixedCase) != 0;
    initial_ = (head & kHeadInitialCapital) != 0;
    capitals_ = mixed_ ? capitals_ & PositionMask::First(length_) : PositionMask();
    capitals_.Clear(0);
    if (initial_) capitals_.Set(0);
    expect_ = Expect::kLetterOrCount;
    return true;
  }

  bool TakeLetter(char letter) {
    if (length_ == word_.size()) return false;
    if (mixed_ && IsCapital(letter)) {
      capitals_.Set(length_);
      letter = Lower(letter);
    }
    word_[length_++] = letter;
    return true;
  }

  // The entry is filled in where it is kept: putting it together elsewhere and copying it costs
  // more than decoding it, as the copy has to wait for each of the small writes.
  bool TakeCount(uint8_t count) {
    if (count == 0) return false;
    DictEntry& entry = entries_.emplace_back();
    entry.key = Key({word_.data(), length_});
    entry.capital_mask = capitals_.first_word();
    entry.length = static_cast<uint8_t>(length_);
    entry.case_class = Class();
    entry.flag_count = count;
    flags_taken_ = 0;
    expect_ = Expect::kFlag;
    return true;
  }

  bool TakeFlag(uint8_t flag) {
    DictEntry& entry = entries_.back();
    entry.flag_bytes[flags_taken_++] = flag;
    if (flags_taken_ < entry.flag_count) return true;
    letters_.insert(letters_.end(), word_.begin(), word_.begin() + length_);
    expect_ = Expect::kHead;
    return entries_.size() < kMaxEntriesPerBlock;
  }

  CaseClass Class() const {
    if (!mixed_) return initial_ ? CaseClass::kInitial : CaseClass::kLower;
    for (size_t i = 0; i < length_; ++i) {
      if (IsSmall(word_[i]) && !capitals_.Has(i)) return CaseClass::kMixed;
    }
    return CaseClass::kAllCapitals;
  }

  Expect expect_ = Expect::kHead;
  std::array<char, kMaxWordLength> word_{};  // The next entry keeps its beginning.
  size_t length_ = 0;
  PositionMask capitals_;
  bool mixed_ = false;
  bool initial_ = false;
  size_t flags_taken_ = 0;
  std::vector<DictEntry>& entries_;
  std::vector<char>& letters_;
};

// The first eight letters, the first of them highest, padded with zero bytes.
uint64_t HeadOf(std::string_view text) {
  const size_t count = std::min(text.size(), sizeof(uint64_t));
  uint64_t head = 0;
  for (size_t i = 0; i < count; ++i) head |= uint64_t{Byte(text[i])} << (56 - 8 * i);
  return head;
}

// The heads are worked out as they are needed rather than kept: a smaller block leaves room in
// the cache for more of them, and decoding one costs far more than searching it.
uint64_t HeadOfEntry(const DictEntry& entry) { return HeadOf(entry.text()); }

}  // namespace

DecodedBlock::DecodedBlock(std::vector<DictEntry> entries, std::vector<char> letters)
    : entries_(std::move(entries)), letters_(std::move(letters)) {
  entries_.shrink_to_fit();
  letters_.shrink_to_fit();
  const char* next = letters_.data();
  for (DictEntry& entry : entries_) {
    entry.letters = next;
    next += entry.length;
  }
  first_short_ =
      std::ranges::find_if(entries_,
                           [](const DictEntry& entry) { return entry.length < Key::kLetters; }) -
      entries_.begin();
  by_head_ = true;
  in_order_ = !entries_.empty();
  for (size_t i = 1; by_head_ && i < entries_.size(); ++i) {
    const uint64_t before = HeadOf(entries_[i - 1].text());
    const uint64_t head = HeadOf(entries_[i].text());
    by_head_ = before <= head;
    in_order_ = in_order_ && (before != head || entries_[i - 1].text() <= entries_[i].text());
  }
  in_order_ = in_order_ && by_head_;
}

size_t DecodedBlock::memory_size() const {
  return entries_.size() * sizeof(DictEntry) + letters_.size();
}

std::span<const DictEntry> DecodedBlock::From(std::string_view word) const {
  const std::span<const DictEntry> all(entries_);
  if (!by_head_) return all;
  return all.subspan(std::ranges::lower_bound(all, HeadOf(word), {}, HeadOfEntry) - all.begin());
}

std::span<const DictEntry> DecodedBlock::FromKey(Key key) const {
  const std::span<const DictEntry> all(entries_);
  if (!in_order_) return all;
  // The key of an entry of four letters or more is its beginning, so these are in key order.
  const std::span<const DictEntry> long_ones = all.first(first_short_);
  return all.subspan(std::ranges::lower_bound(long_ones, key, {}, &DictEntry::key) -
                     long_ones.begin());
}

std::span<const DictEntry> DecodedBlock::Spelling(std::string_view word) const {
  if (!in_order_) return From(word);
  const std::span<const DictEntry> all(entries_);
  // The iterator pair, not a subrange, which clang 14 cannot build with this standard library.
  const auto first = std::ranges::lower_bound(all, HeadOf(word), {}, HeadOfEntry);
  const auto last = std::ranges::upper_bound(first, all.end(), HeadOf(word), {}, HeadOfEntry);
  std::span<const DictEntry> same_head(first, last);
  // The head holds every letter of a short text, and no letter is a zero byte.
  const auto spells = [word](const DictEntry& entry) {
    return entry.length == word.size() && (word.size() <= sizeof(uint64_t) || entry.text() == word);
  };
  while (!same_head.empty() && !spells(same_head.front())) same_head = same_head.subspan(1);
  size_t count = 0;
  while (count < same_head.size() && spells(same_head[count])) ++count;
  return same_head.first(count);
}

DecodedBlock SpDecodeBlock(ByteView bytes, const Fragments& fragments, BlockScratch& scratch) {
  CodeReader codes(bytes, fragments.code_bits());
  EntryParser parser(scratch);
  for (uint16_t code = codes.Next(); code != kEndOfBlockCode; code = codes.Next()) {
    const std::optional<std::string_view> text = fragments.Text(code);
    if (!text || !parser.Take(*text)) break;
  }
  return parser.Finish();
}

}  // namespace qx::spell
