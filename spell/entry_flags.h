// What the flag bytes of an entry mean, which depends on the language and the dictionary's tables.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "spell/dictionary/block.h"
#include "spell/flags.h"
#include "spell/match.h"
#include "spell/session.h"

namespace qx::spell {

// Whatever the entry does not carry is 0.
struct EntryValues {
  Flags<EntryFlag> flags;
  uint16_t entry_class = 0;
  uint8_t compound_code = 0;
  Flags<EnglishBit> english;
  AffixClasses classes;
  std::optional<PositionMask> split_mask;  // Of an entry that carries a split point.
};

bool InDialect(const DictEntry& entry, const Session& session);

// False for an entry that is there only to be verified.
bool MayBeSuggested(const DictEntry& entry, const Session& session);

// Whether the entry is there only to be verified in a dictionary whose dialect byte means nothing
// else: one without compound tables, outside English and Norwegian.
bool OnlyVerifies(const DictEntry& entry, const Session& session);

EntryValues DecodeEntryFlags(const DictEntry& entry, const Session& session);

// Makes `values` those of the entry matched last.
void NoteMatchedEntry(const EntryValues& values, Session& session);

// Also adds to `flags` what the classes imply.
AffixClasses SpDecodeAffixClass(uint8_t class_byte, Language language, Flags<EntryFlag>& flags);

}  // namespace qx::spell
