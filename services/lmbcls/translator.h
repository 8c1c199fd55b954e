// Conversion between one code page and LMBCS with one optimization group.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/charmap.h"
#include "platform/lmbcs.h"
#include "services/lmbcls/unchanged_runs.h"

namespace qx::lmbcls {

struct Translation {
  size_t length = 0;       // Of the whole characters converted.
  size_t substituted = 0;  // How many characters had no native form.
  bool complete = true;    // False if the room ran out or the source ends inside a character.
};

// Where a conversion writes: up to `capacity` bytes at `data`, or nowhere when that is null.
struct Destination {
  char* data;
  size_t capacity;
};

// Holds flat tables and no resources, so it can live in a block that somebody else frees.
// Converting allocates nothing. A source must hold no NUL and must not overlap the destination.
class Translator {
 public:
  // `substitute` is a native character; one that the code page lacks, or 0, stands for '?'.
  Translator(const platform::CharMap& map, uint8_t group, uint16_t substitute);

  Translation ToLmbcs(std::string_view source, Destination destination) const;

  // The whole conversion of a text of 4 to 32 bytes whose every byte LMBCS writes as it is, which
  // is what most texts are: true with the `size` bytes copied, false with nothing written. The
  // source is read whole before anything is written, so the two may overlap. A NUL is never such
  // a byte.
  bool CopyIfUnchangedToLmbcs([[maybe_unused]] const char* source, [[maybe_unused]] size_t size,
                              [[maybe_unused]] char* destination) const {
#if defined(__SSE2__)
    return !unchanged_lmbcs_.is_empty &&
           CopyShortIfUnchanged(unchanged_lmbcs_.ranges, source, size, destination);
#else
    return false;
#endif
  }

  Translation ToNative(std::string_view source, Destination destination) const;

  // The number of whole characters in an LMBCS text.
  size_t Count(std::string_view text) const;

  // The bytes of one character.
  struct Spelling {
    std::array<char, platform::kLongestLmbcsCharacter> bytes{};
    uint8_t size = 0;
  };

  using SingleBytes = std::array<uint8_t, 0x100>;

  // Of the bytes that a table of single bytes leaves as they are, the longest run below 0x80 and
  // the longest from there, each byte of a range repeated for comparing 16 bytes at a time: its
  // first byte, and its last less its first. Without a run from 0x80, the second range repeats
  // the first.
  struct UnchangedBytes {
    RangeBytes ranges{};
    bool is_empty = true;

    explicit UnchangedBytes(const SingleBytes& table);
    UnchangedBytes() = default;
  };

 private:
  static constexpr size_t kByteValues = 0x100;
  static constexpr size_t kSingleByteGroups = 0x10;
  static constexpr uint16_t kNoNative = 0;

  void FillNativeTables();
  void FillLmbcsTables();
  Spelling Spell(platform::LmbcsCode code) const;
  uint16_t NativeOf(platform::LmbcsCode code) const;
  std::optional<Spelling> TakeNative(std::string_view& source) const;

  const platform::CharMap& map_;
  uint8_t group_;
  uint16_t substitute_;
  Spelling lmbcs_substitute_;

  // The characters that are one byte on both sides; 0 for every other byte.
  SingleBytes single_lmbcs_{};
  SingleBytes single_native_{};
  UnchangedBytes unchanged_lmbcs_;
  UnchangedBytes unchanged_native_;

  std::array<Spelling, kByteValues> lmbcs_of_byte_{};  // Empty for a lead byte.
  std::array<std::array<uint16_t, kByteValues>, kSingleByteGroups> native_of_code_{};
  // The double-byte characters of CP 932, whose codes in group 0x10 are their native ones.
  std::bitset<kByteValues * kByteValues> double_bytes_;
};

}  // namespace qx::lmbcls
