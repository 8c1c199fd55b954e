// Reads the entries of a word block one at a time, and takes up the reading again at any entry
// whose place was noted.

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bytes.h"
#include "spell/capitals.h"
#include "spell/characters.h"
#include "spell/dictionary/format.h"
#include "spell/dictionary/fragments.h"

namespace qx::spell {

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

  // The flag bytes before the dialect byte.
  std::span<const uint8_t> class_bytes() const {
    return std::span(flag_bytes).first(flag_count - 1);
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

  // Fills `entry` in with the next complete entry, its letters the reader's own until the next
  // call. False at the end of the block and where the bytes stop making sense; what the failed
  // call filled in is then to be thrown away.
  bool Next(DictEntry& entry) {
    if (stopped_) return false;  // Also after the last entry that a block may hold.
    while (true) {
      // The place in the fragment is kept apart from the members, which every letter stored
      // would otherwise make the processor read again.
      const char* const end = text_.data() + text_.size();
      for (const char* at = text_.data() + in_code_; at != end;) {
        const uint8_t byte = Byte(*at++);
        if (expect_ == Expect::kHead) {
          if (!TakeHead(byte)) return Stop();
        } else if (expect_ == Expect::kFlag) {
          if (TakeFlag(byte, entry)) {
            in_code_ = at - text_.data();
            return true;
          }
        } else if (byte > kMaxFlagBytes) {
          if (!TakeLetter(static_cast<char>(byte))) return Stop();
        } else if (!TakeCount(byte, entry)) {
          return Stop();
        }
      }
      if (!TakeNextCode()) return false;
    }
  }

  // The letters of the entry just read, or those given at the start.
  std::string_view letters() const { return {word_.data(), length_}; }

  // How many of them the entry kept of the entry before.
  size_t kept() const { return kept_; }

  // Valid between entries.
  BlockPlace place() const {
    return {capitals_,
            static_cast<uint16_t>(position_),
            code_,
            static_cast<uint16_t>(in_code_),
            static_cast<uint8_t>(held_bits_),
            static_cast<uint8_t>(length_)};
  }

 private:
  enum class Expect { kHead, kLetterOrCount, kFlag };

  bool Stop() {
    stopped_ = true;
    return false;
  }

  // Codes are packed highest bit first, without regard to byte boundaries.
  bool TakeNextCode() {
    if (stopped_) return false;
    while (held_bits_ < code_bits_) {
      if (position_ == bytes_.size()) return Stop();
      held_ = held_ << 8 | std::to_integer<uint32_t>(bytes_[position_++]);
      held_bits_ += 8;
    }
    held_bits_ -= code_bits_;
    const auto code =
        static_cast<uint16_t>(held_ >> held_bits_ & ((uint32_t{1} << code_bits_) - 1));
    if (code == kEndOfBlockCode) return Stop();
    const std::optional<std::string_view> text = fragments_->Text(code);
    if (!text) return Stop();
    code_ = code;
    text_ = *text;
    in_code_ = 0;
    return true;
  }

  bool TakeHead(uint8_t head) {
    const size_t previous = std::min(length_, kMaxKeptLength);
    const size_t dropped = head & kHeadDropMask;
    if (dropped > previous) return false;
    length_ = previous - dropped;
    kept_ = length_;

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

  // The entry is filled in where the caller keeps it: putting it together elsewhere and copying
  // it costs more than decoding it, as the copy has to wait for each of the small writes.
  bool TakeCount(uint8_t count, DictEntry& entry) {
    if (count == 0) return false;
    entry.key = Key({word_.data(), length_});
    entry.capital_mask = capitals_.first_word();
    entry.length = static_cast<uint8_t>(length_);
    entry.case_class = Class();
    entry.flag_count = count;
    flags_taken_ = 0;
    expect_ = Expect::kFlag;
    return true;
  }

  // True when the entry is complete.
  bool TakeFlag(uint8_t flag, DictEntry& entry) {
    entry.flag_bytes[flags_taken_++] = flag;
    if (flags_taken_ < entry.flag_count) return false;
    entry.letters = word_.data();
    expect_ = Expect::kHead;
    if (++entries_ == kMaxEntries) stopped_ = true;
    return true;
  }

  CaseClass Class() const {
    if (!mixed_) return initial_ ? CaseClass::kInitial : CaseClass::kLower;
    for (size_t i = 0; i < length_; ++i) {
      if (IsSmall(word_[i]) && !capitals_.Has(i)) return CaseClass::kMixed;
    }
    return CaseClass::kAllCapitals;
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

  Expect expect_ = Expect::kHead;
  std::array<char, kMaxWordLength> word_{};  // The next entry keeps its beginning.
  size_t length_ = 0;
  size_t kept_ = 0;
  PositionMask capitals_;
  bool mixed_ = false;
  bool initial_ = false;
  size_t flags_taken_ = 0;
  size_t entries_ = 0;
};

}  // namespace qx::spell
