// The bodies of LANGSVC's tables. docs/langsvc-tables.md says what they hold.

#pragma once

#include <cstdint>
#include <string_view>

#include "langsvc/collation_key.h"
#include "langsvc/table_format.h"
#include "platform/bytes.h"
#include "platform/charmap.h"

namespace qx::langsvc {

// Entries of LMBCS characters, by their size.
inline constexpr Format kEightBitEntry = 2;
inline constexpr Format kAnyCharacterEntry = 3;
inline constexpr Format kTwoCharacterEntry = 6;

// translate_bodies.cc

struct TranslateBodies {
  Bytes to_lmbcs;
  Bytes from_lmbcs;
};

TranslateBodies EightBitTranslation(platform::Charset charset);
TranslateBodies AsciiTranslation();
TranslateBodies DoubleByteTranslation(uint8_t group);
TranslateBodies UnicodeTranslation();
Bytes FallbackBody();

// property_bodies.cc

Bytes PropertyBody();
Bytes NonSpacingMarkBody();
Bytes LeadByteBody();

// letter_bodies.cc

Bytes UpperCaseBody();
Bytes FrenchUpperCaseBody();
Bytes LowerCaseBody();
Bytes StripAccentsBody();
Bytes ComposeBody();
Bytes FullPitchBody();
Bytes HalfPitchBody();

// collation_bodies.cc

struct Alphabet {
  // Small letters that follow Z, with a blank between those that differ in more than an accent.
  std::u32string_view after_z;
  CollationKey upper_case_weight = kUpperCaseWeight;
  // Whether records combine the table with contractions or expansions.
  bool has_flags = false;
};

Bytes CollationBody(const Alphabet& alphabet);
// For some of the letters that can collate as two.
Bytes ExpansionBody(std::u32string_view letters);
Bytes SpanishContractionBody();

// registry_bodies.cc

Bytes RegistryByNameBody();
Bytes RegistryByValueBody();

}  // namespace qx::langsvc
