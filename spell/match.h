// What the engine knows about the current word and the entries that it has matched.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "spell/capitals.h"
#include "spell/dictionary/format.h"
#include "spell/flags.h"
#include "spell/position_mask.h"

namespace qx::spell {

// An entry with the word's letters.
struct Homograph {
  Capitals capitals;
  Flags<EntryFlag> flags;
};

class Homographs {
 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::span<Homograph> all() { return std::span(slots_).first(count_); }
  std::span<const Homograph> all() const { return std::span(slots_).first(count_); }

  // A slot that has not been filled reads as a lower-case entry without flags.
  Homograph& operator[](size_t index) { return slots_[index]; }
  const Homograph& operator[](size_t index) const { return slots_[index]; }

  void Clear() { *this = {}; }

  // A fourth is ignored.
  void Add(const Homograph& homograph) {
    if (count_ < slots_.size()) slots_[count_++] = homograph;
  }

  void SetOnly(Homograph homograph) {
    Clear();
    Add(homograph);
  }

 private:
  std::array<Homograph, kMaxHomographs> slots_{};
  size_t count_ = 0;
};

// What an entry's affix class byte says.
struct AffixClasses {
  uint16_t affix_class = 0;  // The elided prefixes that it takes. Spanish: the stress position.
  uint16_t verb_flags = 0;   // The suffixes that it takes.
};

// What the analysis of a word with an elided prefix or a clitic suffix has left.
struct AffixAnalysis {
  uint16_t prefix_info = 0;
  uint16_t suffix_info = 0;
  CaseClass prefix_case = CaseClass::kLower;
  CaseClass suffix_case = CaseClass::kLower;
  Capitals stem;
  bool suffix_may_be_capitalised = false;  // An Italian clitic of courtesy.

  // Portuguese: what stood in the word before the analysis proposed another suffix.
  std::string written_suffix;
  uint16_t written_suffix_info = 0;

  // As a new analysis.
  void Clear() {
    prefix_info = suffix_info = 0;
    prefix_case = suffix_case = CaseClass::kLower;
    stem = {};
    suffix_may_be_capitalised = false;
    written_suffix.clear();
    written_suffix_info = 0;
  }
};

struct MatchRecord {
  Capitals capitals;  // Of the word as the caller wrote it.
  PositionMask soft_hyphens;
  Flags<Trait> traits;
  Flags<Route> route;
  Homographs homographs;

  // Of the entry matched last.
  Flags<EnglishBit> english;
  AffixClasses classes;
  uint8_t compound_code = 0;

  // Spanish: those of each suggestion, in the order in which they were added.
  std::vector<AffixClasses> variant_classes;

  AffixAnalysis affixes;

  // German: where the second part of a hyphenated compound begins with a capital.
  std::optional<size_t> capital_split;

  // As a new record, field by field: building a whole one to move from costs more, once a word.
  void Clear() {
    capitals = {};
    soft_hyphens = {};
    traits = {};
    route = {};
    homographs.Clear();
    english = {};
    classes = {};
    compound_code = 0;
    variant_classes.clear();
    affixes.Clear();
    capital_split.reset();
  }
};

}  // namespace qx::spell
