// A set of positions in a word.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace qx::spell {

// Position 0 is the highest bit. Positions from 64 on are never in the set.
class PositionMask {
 public:
  static constexpr size_t kPositions = 64;
  static constexpr size_t kPositionsPerWord = 32;

  constexpr PositionMask() = default;
  // Without the widening, a shift by 32 would be undefined for a 32-bit value.
  constexpr PositionMask(uint32_t first_word, uint32_t second_word)
      : bits_(uint64_t{first_word} << kPositionsPerWord | second_word) {}

  static constexpr PositionMask At(size_t position) {
    PositionMask mask;
    mask.Set(position);
    return mask;
  }

  // The positions below `count`.
  static constexpr PositionMask First(size_t count) {
    PositionMask mask;
    // Ones shifted down by `count` and inverted leave the top `count` bits: 3 gives positions 0, 1
    // and 2, and 0 gives none. From 64 on the shift would be undefined, so the full set is given
    // directly.
    mask.bits_ = count < kPositions ? ~(~uint64_t{0} >> count) : ~uint64_t{0};
    return mask;
  }

  constexpr uint32_t first_word() const { return bits_ >> kPositionsPerWord; }
  constexpr uint32_t second_word() const { return static_cast<uint32_t>(bits_); }

  constexpr bool empty() const { return bits_ == 0; }
  constexpr bool Has(size_t position) const { return (bits_ & Bit(position)) != 0; }
  constexpr bool Covers(PositionMask other) const { return (other.bits_ & ~bits_) == 0; }

  constexpr std::optional<size_t> Lowest() const {
    return empty() ? std::nullopt : std::optional<size_t>(std::countl_zero(bits_));
  }

  // The positions after a character has been inserted at `position`.
  constexpr PositionMask WithGapAt(size_t position) const {
    PositionMask mask = *this & First(position);
    // What the kept part lacks are the positions from `position` on, and one bit down is one
    // position later. A gap at 2 turns {1, 4} into {1, 5}, and a position 63 drops out.
    mask.bits_ |= (bits_ ^ mask.bits_) >> 1;
    return mask;
  }

  constexpr void Set(size_t position) { bits_ |= Bit(position); }
  constexpr void Clear(size_t position) { bits_ &= ~Bit(position); }

  constexpr PositionMask operator|(PositionMask other) const {
    other.bits_ |= bits_;
    return other;
  }
  constexpr PositionMask operator&(PositionMask other) const {
    other.bits_ &= bits_;
    return other;
  }
  constexpr bool operator==(const PositionMask&) const = default;

 private:
  static constexpr uint64_t Bit(size_t position) {
    // Position 0 gives bit 63 and position 63 gives bit 0. A larger one gives no bit, so Set and
    // Clear then change nothing.
    return position < kPositions ? uint64_t{1} << (kPositions - 1 - position) : 0;
  }

  uint64_t bits_ = 0;
};

}  // namespace qx::spell
