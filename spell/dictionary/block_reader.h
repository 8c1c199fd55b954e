// Reads the entries of a word block one at a time, and takes up the reading again at any entry
// whose place was noted.

#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "spell/capitals.h"
#include "spell/characters.h"
#include "spell/dictionary/format.h"
#include "spell/dictionary/fragments.h"

namespace qx::spell {

// Whether a letter stands three times in a row, as only some compounds write it.
constexpr bool HasTripleLetter(std::string_view text) {
  for (size_t i = 2; i < text.size(); ++i) {
    if (text[i] == text[i - 1] && text[i] == text[i - 2]) return true;
  }
  return false;
}

// The letters and flag bytes of an entry; `letters` belongs to whoever filled it in.
struct DictEntry {
  const char* letters = nullptr;  // Lowered.
  Key key;
  uint32_t capital_mask = 0;
  uint8_t length = 0;
  CaseClass case_class = CaseClass::kLower;
  uint8_t flag_count = 0;
  std::array<uint8_t, kMaxFlagBytes> flag_bytes{};

  std::string_view text() const { return {letters, length}; }
  Capitals capitals() const { return {case_class, PositionMask(capital_mask, 0)}; }
  uint8_t dialect_byte() const { return flag_bytes[flag_count - 1]; }

  // The dialect byte's bit that, but where the six low bits are all set, marks a split point.
  static constexpr uint8_t kSplitPointBit = 0x20;
  bool may_have_split_point() const { return (dialect_byte() & kSplitPointBit) != 0; }

  // The flag bytes before the dialect byte.
  std::span<const uint8_t> class_bytes() const {
    return std::span(flag_bytes).first(flag_count - 1);
  }
};

// The entries of a block that a compound's respelt form can be, by a hash of their letters: those
// that may carry a split point, and those with a letter three times in a row. A hash that two texts
// share only makes a form looked up that need not have been.
struct RespeltEntries {
  std::vector<uint32_t> split_points;  // Sorted, once Finish() has been called.
  std::vector<uint32_t> triple_letters;

  // Of the letters lowered.
  static uint32_t Hash(std::string_view letters) {
    uint32_t hash = 2166136261u;
    for (const char letter : letters) hash = (hash ^ Byte(Lower(letter))) * 16777619u;
    return hash;
  }

  void Note(const DictEntry& entry) {
    const bool split_point = entry.may_have_split_point();
    const bool triple = HasTripleLetter(entry.text());
    if (!split_point && !triple) return;
    const uint32_t hash = Hash(entry.text());
    if (split_point) split_points.push_back(hash);
    if (triple) triple_letters.push_back(hash);
  }

  void Finish() {
    for (std::vector<uint32_t>* hashes : {&split_points, &triple_letters}) {
      std::ranges::sort(*hashes);
      hashes->erase(std::unique(hashes->begin(), hashes->end()), hashes->end());
      hashes->shrink_to_fit();
    }
  }
};

// Where an entry begins, but for the letters of the entry before it, which the new entry may
// keep the beginning of.
struct BlockPlace {
  PositionMask capitals;            // Of the entry before.
  uint16_t byte = 0;                // The next byte to take codes from.
  uint16_t code = kEndOfBlockCode;  // The code being spelt out, and how much of it is taken.
  uint16_t in_code = 0;
  uint8_t held_bits = 0;  // The bits before `byte` that no code has taken yet.
  uint8_t length = 0;     // Of the entry before.
};

// What an entry leaves for the next one to read on from, and what its reading needs.
struct EntryProgress {
  size_t length = 0;
  size_t kept = 0;
  PositionMask capitals;
  bool mixed = false;
  bool initial = false;

  // False where the head byte drops more letters than the entry before has.
  bool TakeHead(uint8_t head) {
    const size_t previous = std::min(length, kMaxKeptLength);
    const size_t dropped = head & kHeadDropMask;
    if (dropped > previous) return false;
    length = previous - dropped;
    kept = length;

    mixed = (head & kHeadMixedCase) != 0;
    initial = (head & kHeadInitialCapital) != 0;
    capitals = mixed ? capitals & PositionMask::First(length) : PositionMask();
    capitals.Clear(0);
    if (initial) capitals.Set(0);
    return true;
  }

  // A letter of a mixed entry, stored as its capital code where it is one.
  char TakeMixedLetter(char letter) {
    if (!IsCapital(letter)) return letter;
    capitals.Set(length);
    return Lower(letter);
  }

  // Fills in what the entry's letters and their case give. `letters` has room for a key's letters
  // past the entry's own.
  void Fill(DictEntry& entry, const char* letters, uint8_t flag_count) const {
    entry.key = KeyOfLetters(letters);
    entry.capital_mask = capitals.first_word();
    entry.length = static_cast<uint8_t>(length);
    entry.case_class = Class(letters);
    entry.flag_count = flag_count;
  }

 private:
  // Key({letters, length}) in a load and a mask.
  Key KeyOfLetters(const char* letters) const {
    static_assert(Key::kLetters == sizeof(uint32_t));
    uint32_t bytes = 0;
    std::memcpy(&bytes, letters, sizeof(bytes));
    uint32_t own = length >= Key::kLetters ? ~uint32_t{0} : (uint32_t{1} << (8 * length)) - 1;
    if constexpr (std::endian::native == std::endian::big) own = __builtin_bswap32(own);
    constexpr uint32_t kPadding = 0x01010101u * static_cast<uint8_t>(Key::kPadding);
    bytes = (bytes & own) | (kPadding & ~own);
    char padded[Key::kLetters];
    std::memcpy(padded, &bytes, sizeof(padded));
    return Key({padded, sizeof(padded)});
  }

  CaseClass Class(const char* letters) const {
    if (!mixed) return initial ? CaseClass::kInitial : CaseClass::kLower;
    for (size_t i = 0; i < length; ++i) {
      if (IsSmall(letters[i]) && !capitals.Has(i)) return CaseClass::kMixed;
    }
    return CaseClass::kAllCapitals;
  }
};

class BlockReader {
 public:
  // No dictionary comes near this. It bounds what a damaged block can make of long fragments.
  static constexpr size_t kMaxEntries = 0x10000;

  // At the block's first entry. `bytes` and `fragments` must outlive the reader.
  BlockReader(ByteView bytes, const Fragments& fragments)
      : bytes_(bytes), fragments_(&fragments), code_bits_(fragments.code_bits()) {}

  // At the entry noted in `place`, after `letters` (those of the entry before it) and `entries`
  // entries before.
  BlockReader(ByteView bytes, const Fragments& fragments, const BlockPlace& place,
              std::string_view letters, size_t entries);

  // The entry's letters can be read this far, though only its length of them are its own.
  static constexpr size_t kLetterRoom = kMaxWordLength;

  // Fills `entry` in with the next complete entry, its letters the reader's own until the next
  // call. False at the end of the block and where the bytes stop making sense; what the failed
  // call filled in is then to be thrown away.
  bool Next(DictEntry& entry) {
    if (stopped_) return false;  // Also after the last entry that a block may hold.
    // The entry is read in a copy of its state: a letter is stored as a char, which the compiler
    // must take to be able to change any member, so that every byte would read them all again.
    EntryProgress progress = progress_;
    const bool complete = Read(entry, progress);
    progress_ = progress;
    return complete;
  }

  // The letters of the entry just read, or those given at the start.
  std::string_view letters() const { return {word_.data(), progress_.length}; }

  // How many of them the entry kept of the entry before.
  size_t kept() const { return progress_.kept; }

  // Valid between entries.
  BlockPlace place() const {
    return {progress_.capitals,
            static_cast<uint16_t>(position_),
            code_,
            static_cast<uint16_t>(in_code_),
            static_cast<uint8_t>(held_bits_),
            static_cast<uint8_t>(progress_.length)};
  }

 private:
  // An entry is read from its head byte to its last flag byte, which is also where the reading
  // can be noted and taken up again, so no more of its state than EntryProgress has to be kept.
  // Inlined, so that the state stays in registers.
  [[gnu::always_inline]] bool Read(DictEntry& entry, EntryProgress& p) {
    // The place in the fragment is kept apart from the members for the same reason.
    const char* at = text_.data() + in_code_;
    const char* end = text_.data() + text_.size();
    uint8_t byte = 0;
    const auto take = [&] {
      while (at == end) {
        if (!TakeNextCode()) return false;
        at = text_.data();
        end = at + text_.size();
      }
      byte = Byte(*at++);
      return true;
    };

    if (!take()) return false;
    if (!p.TakeHead(byte)) return Stop();
    while (true) {
      if (!take()) return false;
      if (byte <= kMaxFlagBytes) break;
      if (!TakeLetter(static_cast<char>(byte), p)) return Stop();
    }
    if (!TakeCount(byte, entry, p)) return Stop();
    for (size_t taken = 0; taken < entry.flag_count; ++taken) {
      if (!take()) return false;
      entry.flag_bytes[taken] = byte;
    }
    entry.letters = word_.data();
    if (++entries_ == kMaxEntries) stopped_ = true;
    in_code_ = at - text_.data();
    return true;
  }

  bool Stop() {
    stopped_ = true;
    return false;
  }

  // Codes are packed highest bit first, without regard to byte boundaries.
  bool TakeNextCode() {
    if (stopped_) return false;
    // In locals while the bytes are taken, and stored once.
    size_t position = position_;
    uint32_t held = held_;
    int held_bits = held_bits_;
    bool ended = false;
    while (held_bits < code_bits_) {
      if (position == bytes_.size()) {
        ended = true;
        break;
      }
      held = held << 8 | std::to_integer<uint32_t>(bytes_[position++]);
      held_bits += 8;
    }
    position_ = position;
    held_ = held;
    if (ended) {
      held_bits_ = held_bits;
      return Stop();
    }
    held_bits_ = held_bits - code_bits_;
    const auto code = static_cast<uint16_t>(held >> held_bits_ & ((uint32_t{1} << code_bits_) - 1));
    if (code == kEndOfBlockCode) return Stop();
    const std::optional<std::string_view> text = fragments_->Text(code);
    if (!text) return Stop();
    code_ = code;
    text_ = *text;
    in_code_ = 0;
    return true;
  }

  bool TakeLetter(char letter, EntryProgress& p) {
    if (p.length == word_.size()) return false;
    if (p.mixed) letter = p.TakeMixedLetter(letter);
    word_[p.length++] = letter;
    return true;
  }

  // The entry is filled in where the caller keeps it: putting it together elsewhere and copying
  // it costs more than decoding it, as the copy has to wait for each of the small writes.
  bool TakeCount(uint8_t count, DictEntry& entry, const EntryProgress& p) const {
    if (count == 0) return false;
    static_assert(kLetterRoom >= Key::kLetters);
    p.Fill(entry, word_.data(), count);
    return true;
  }

  ByteView bytes_;
  const Fragments* fragments_;
  int code_bits_;
  size_t position_ = 0;
  uint32_t held_ = 0;
  int held_bits_ = 0;
  uint16_t code_ = kEndOfBlockCode;
  std::string_view text_;
  size_t in_code_ = 0;
  bool stopped_ = false;

  std::array<char, kLetterRoom> word_{};  // The next entry keeps its beginning.
  EntryProgress progress_;
  size_t entries_ = 0;
};

}  // namespace qx::spell
