// What the analysis of a compound has found, for the steps that follow it.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "spell/capitals.h"
#include "spell/flags.h"
#include "spell/position_mask.h"

namespace qx::spell {

// What happens when a first part ends with the letter that the tail begins with.
enum class JoinType : uint8_t { kPlain = 0, kTripleLetter = 1, kHyphen = 2 };

// The entry behind a first part or a tail.
struct CompoundPiece {
  CaseClass case_class = CaseClass::kLower;
  Flags<EntryFlag> flags;
  PositionMask split_mask;  // Counted from its own first letter.

  bool has_split_point() const { return flags.Has(EntryFlag::kHasSplitPoint); }
};

// A beginning of the word that may begin a compound. Its views are of the dictionary's tables.
struct SplitRecord {
  size_t length = 0;
  CompoundPiece part;
  size_t link_class = 0;
  std::string_view link;
  std::span<const std::string> alternatives;
  JoinType join = JoinType::kPlain;
  bool joins_directly = false;
  bool join_blocked = false;  // The entry would join directly, but its linking class does not.
};

struct CompoundWorkArea {
  size_t part_length = 0;
  size_t tail_start = 0;  // 0 while there is no tail.
  CompoundPiece part;
  CompoundPiece tail;

  std::string correction;
  size_t insert_position = 0;  // Where the correction departs from the word, and where it returns.
  size_t insert_end = 0;

  Flags<CompoundFlag> CompoundFlags;

  // What a search for another spelling of the word found in vain was given. The search looks at
  // nothing else, and undoes what its lookups change, so the same search finds nothing again.
  struct SearchInVain {
    std::array<char, SP_MAX_WORD> text;  // The first `length` bytes.
    uint8_t length = 0;
    uint16_t flags = 0;
    Capitals first;
    Capitals written;
    PositionMask splits;
    uint16_t route = 0;
    uint16_t traits = 0;
    uint16_t hyphen_mode = 0;

    std::string_view word() const { return {text.data(), length}; }
    bool operator==(const SearchInVain& other) const {
      return flags == other.flags && first == other.first && written == other.written &&
             splits == other.splits && route == other.route && traits == other.traits &&
             hyphen_mode == other.hyphen_mode && word() == other.word();
    }
  };
  std::optional<SearchInVain> search_in_vain;

  bool has_split_point() const { return part.has_split_point() || tail.has_split_point(); }
};

}  // namespace qx::spell
