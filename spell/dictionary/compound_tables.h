// The four tables of a language that writes compounds as one word.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "spell/probe.h"
#include "spell/word_hash.h"

namespace qx::spell {

inline constexpr size_t kCompoundIndexSize = 8192;
inline constexpr size_t kCompoundTextSize = 4;  // With its terminator.
inline constexpr size_t kLinkClassCount = 16;
inline constexpr size_t kAlternativesPerGroup = 3;
inline constexpr size_t kNoAlternatives = 31;
inline constexpr size_t kMaxCompoundProbes = 50;

// Extends the hash of a first part, in which the sharp s counts as "ss".
constexpr void AddToPartHash(char c, WordHash& hash) {
  if (c == kSharpS) hash.Add('s');
  hash.Add(c == kSharpS ? 's' : c);
}

// What stands for a first part in the index.
constexpr std::byte IndexByte(WordHash hash) { return static_cast<std::byte>(hash.mixed); }

// The slot that holds the part's byte, or else the empty one where it belongs.
inline std::optional<size_t> CompoundIndexSlot(ByteView index, WordHash hash) {
  const std::byte wanted = IndexByte(hash);
  for (Probe probe(hash.remainder, static_cast<size_t>(wanted), kCompoundIndexSize);
       probe.count() < kMaxCompoundProbes; probe.Next()) {
    if (index[probe.slot()] == wanted || index[probe.slot()] == std::byte{0}) return probe.slot();
  }
  return std::nullopt;
}

struct CompoundTables {
  ByteView CompoundIndex;
  std::vector<std::string> LinkTable;  // The linking element of each class.
  ByteView LinkClassTable;             // 0: parts of that class never meet a tail directly.
  std::vector<std::string> AlternativeTable;

  // Nothing for a short index or an unterminated text. The views must outlive the result.
  static std::optional<CompoundTables> Parse(ByteView index, ByteView links, ByteView link_classes,
                                             ByteView alternatives);

  // False when no first part has this hash.
  bool MayBeFirstPart(WordHash hash) const;

  // The texts that may be right where a linking element is wrong. Nothing outside the table.
  std::optional<std::span<const std::string>> Alternatives(size_t group) const;
};

}  // namespace qx::spell
