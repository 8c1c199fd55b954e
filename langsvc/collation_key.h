// Collation keys, shared by the library and the generator. Keys compare as unsigned numbers:
//
//   bits 31-24  primary weight: the base letter
//   bits 23-16  secondary weight: which sign
//   bit  15     a contraction may start here; cleared before comparing
//   bit  14     the character may expand to two keys; cleared before comparing
//   bits 13-0   accent and case

#pragma once

#include <cstdint>

#include "platform/ascii.h"

namespace qx::langsvc {

using CollationKey = uint32_t;

inline constexpr int kPrimaryShift = 24;
inline constexpr int kSecondaryShift = 16;
inline constexpr int kAccentShift = 2;

inline constexpr CollationKey kStartsContraction = 0x8000;
inline constexpr CollationKey kExpands = 0x4000;

inline constexpr CollationKey kLowerCaseWeight = 1;
inline constexpr CollationKey kUpperCaseWeight = 2;
// Outweighs every accent. A table asks for it with kHeavyUpperCase as its first class byte.
inline constexpr CollationKey kHeavyUpperCaseWeight = 0x2000;
inline constexpr uint8_t kHeavyUpperCase = 1;

inline constexpr uint8_t kSignPrimary = 0x7F;

// The signs that have no primary weight, told apart by their secondary one.
inline constexpr uint8_t kApostropheSign = 1;
inline constexpr uint8_t kHyphenSign = 2;
inline constexpr uint8_t kSpaceSign = 4;

constexpr CollationKey MakeKey(uint8_t primary, uint8_t secondary = 0) {
  return CollationKey{primary} << kPrimaryShift | CollationKey{secondary} << kSecondaryShift;
}

constexpr CollationKey AsciiKey(char c, CollationKey upper_case_weight) {
  if (IsAsciiLower(c)) return MakeKey(AsciiUpper(c)) | kLowerCaseWeight;
  if (IsAsciiUpper(c)) return MakeKey(c) | upper_case_weight;
  if (IsAsciiDigit(c)) return MakeKey(c);
  switch (c) {
    case '\'':
      return MakeKey(0, kApostropheSign);
    case '-':
      return MakeKey(0, kHyphenSign);
    case ' ':
      return MakeKey(0, kSpaceSign);
    default:
      return MakeKey(kSignPrimary, c);
  }
}

}  // namespace qx::langsvc
