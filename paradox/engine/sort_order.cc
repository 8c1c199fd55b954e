/*
 * Compares keys under the national sort order that a mark selects, or byte by byte when the mark
 * selects none. Each order holds two tables indexed by character code: weights, which many
 * characters may share, and ranks, which are unique. The rules below first fix the weights, then
 * sort all the codes into a sequence, and the ranks are that sequence inverted. A comparison goes
 * through the weights of the whole key first and turns to the ranks only when they all tie. The
 * tables are built once, during static initialisation, and are only read after that.
 */
#include "paradox/engine/sort_order.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>
#include <tuple>

#include "platform/ascii.h"

namespace qx::paradox {
namespace {

using Weights = std::array<uint16_t, kCodeCount>;
using Sequence = std::array<uint8_t, kCodeCount>;  // The codes, from the lowest rank up.

// The high byte of a weight is the letter and the low byte refines it. A character still fills one
// position: 132 with 0x4165 lies above the 0x4100 of a plain a, so it sorts behind "az" at the
// first position, but ahead of b with 0x4200.
struct SpecialWeight {
  uint8_t code;
  uint16_t weight;
};

// Accented letters that every national order weighs as the plain letter.
constexpr SpecialWeight kCommonWeights[] = {
    {128, 0x4300}, {130, 0x4500}, {131, 0x4100}, {133, 0x4100}, {135, 0x4300}, {136, 0x4500},
    {137, 0x4500}, {138, 0x4500}, {139, 0x4900}, {140, 0x4900}, {141, 0x4900}, {144, 0x4500},
    {147, 0x4F00}, {149, 0x4F00}, {150, 0x5500}, {151, 0x5500}, {152, 0x5900}, {160, 0x4100},
    {161, 0x4900}, {162, 0x4F00}, {163, 0x5500}, {164, 0x4E00}, {165, 0x4E00},
};

// An umlaut weighs as its letter followed by e, and sharp s as Ss.
constexpr SpecialWeight kIntlWeights[] = {
    {129, 0x5565}, {132, 0x4165}, {142, 0x4145}, {148, 0x4F65},
    {153, 0x4F45}, {154, 0x5545}, {225, 0x5373},
};

// In these two the national letters weigh as the code of a capital, which puts them behind Z.
constexpr SpecialWeight kNordanWeights[] = {
    {129, 0x5900}, {132, 0x9200}, {134, 0x8F00}, {142, 0x9200}, {145, 0x9200},
    {148, 0x9D00}, {153, 0x9D00}, {154, 0x5900}, {155, 0x9D00},
};
constexpr SpecialWeight kSwedfinWeights[] = {{129, 0x9A00}, {132, 0x8E00}, {148, 0x9900}};

// Starts with every code as its own letter, small ASCII letters folded to capitals, so a and A
// both weigh 0x4100. The national entries go in last and would win over a common one for the same
// code.
constexpr Weights MakeWeights(std::span<const SpecialWeight> national) {
  Weights weights = {};
  for (int code = 0; code < kCodeCount; ++code) {
    const auto capital = static_cast<uint8_t>(AsciiUpper(static_cast<char>(code)));
    weights[code] = static_cast<uint16_t>(capital << 8);
  }
  for (const SpecialWeight& special : kCommonWeights) weights[special.code] = special.weight;
  for (const SpecialWeight& special : national) weights[special.code] = special.weight;
  return weights;
}

constexpr bool IsAmong(uint8_t code, std::initializer_list<uint8_t> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

constexpr bool IsSmallLetter(uint8_t code) {
  return IsAsciiLower(static_cast<char>(code)) || (code >= 129 && code <= 141) ||
         (code >= 160 && code <= 164) ||
         IsAmong(code, {145, 147, 148, 149, 150, 151, 152, 155, 225});
}

// In the order in which they rank.
enum class Accent { kPlain, kDiaeresis, kAcute, kGrave, kCircumflex };

constexpr Accent AccentOf(uint8_t code) {
  if (IsAmong(code, {129, 132, 137, 139, 142, 148, 152, 153, 154})) return Accent::kDiaeresis;
  if (IsAmong(code, {130, 144, 160, 161, 162, 163})) return Accent::kAcute;
  if (IsAmong(code, {133, 138, 141, 149, 151})) return Accent::kGrave;
  if (IsAmong(code, {131, 136, 140, 147, 150})) return Accent::kCircumflex;
  return Accent::kPlain;
}

// Characters rank by the letter that they weigh as, then small before capital, then by accent. The
// groups of the letters in `behind_z` follow Z at once.
Sequence MakeSequence(const Weights& weights, std::initializer_list<uint8_t> behind_z = {}) {
  const auto place = [&](uint8_t code) {
    const auto letter = static_cast<uint8_t>(weights[code] >> 8);
    // Sharing the group of Z leaves the order to the letter, next in the tuple: 0x5A, then 0x92,
    // then 0x9D, all ahead of the code 0x5B.
    const uint8_t group = IsAmong(letter, behind_z) ? uint8_t{'Z'} : letter;
    // False sorts before true, which puts small letters first. With kIntlWeights the letter A
    // gives a, 132, 160, 133, 131, A, 142. The code at the end makes every key distinct, so the
    // unstable sort has just one possible result.
    return std::tuple(group, letter, !IsSmallLetter(code), AccentOf(code), code);
  };
  Sequence sequence = {};
  std::iota(sequence.begin(), sequence.end(), 0);
  std::ranges::sort(sequence, {}, place);
  return sequence;
}

// Moves one code and shifts those between by one place, so the sequence still holds each code
// once. Moving from rank 2 to 5 takes the codes at 3 to 5 down to 2 to 4. `rank` is the final
// place and must be below kCodeCount.
Sequence WithCodeAtRank(Sequence sequence, uint8_t code, int rank) {
  const auto from = std::ranges::find(sequence, code);
  const auto to = sequence.begin() + rank;
  if (from < to) {
    std::rotate(from, from + 1, to + 1);
  } else {
    std::rotate(to, from, from + 1);
  }
  return sequence;
}

Collation MakeCollation(const Weights& weights, const Sequence& sequence) {
  Collation collation = {.weights = weights};
  for (int rank = 0; rank < kCodeCount; ++rank) {
    collation.ranks[sequence[rank]] = static_cast<uint8_t>(rank);
  }
  return collation;
}

Collation MakeIntl() {
  constexpr Weights kWeights = MakeWeights(kIntlWeights);
  return MakeCollation(kWeights, MakeSequence(kWeights));
}

constexpr uint8_t kCapitalAe = 0x92;
constexpr uint8_t kCapitalSlashedO = 0x9D;
constexpr uint8_t kSmallSlashedO = 0x9B;

Collation MakeNordan() {
  constexpr Weights kWeights = MakeWeights(kNordanWeights);
  return MakeCollation(kWeights, MakeSequence(kWeights, {kCapitalAe, kCapitalSlashedO}));
}

Collation MakeSwedfin() {
  constexpr Weights kWeights = MakeWeights(kSwedfinWeights);
  constexpr int kSlashedORank = 163;
  // Only the rank is moved; the weight of this code stays 0x9B00.
  return MakeCollation(kWeights,
                       WithCodeAtRank(MakeSequence(kWeights), kSmallSlashedO, kSlashedORank));
}

const Collation kIntl = MakeIntl();
const Collation kNordan = MakeNordan();
const Collation kSwedfin = MakeSwedfin();

// The first position that differs decides, and only the sign of the answer has meaning. `b` must
// be at least as long as `a`, since the length of `a` bounds the loop. The entries are widened to
// int before the subtraction, so it cannot wrap.
template <typename Table>
int CompareThrough(const Table& table, ByteView a, ByteView b) {
  for (size_t i = 0; i < a.size(); ++i) {
    const int difference =
        table[std::to_integer<size_t>(a[i])] - table[std::to_integer<size_t>(b[i])];
    if (difference != 0) return difference;
  }
  return 0;
}

}  // namespace

const Collation* CollationOf(uint8_t mark) {
  switch (mark) {
    case kIntlMark:
      return &kIntl;
    case kNordanMark:
      return &kNordan;
    case kSwedfinMark:
      return &kSwedfin;
    default:
      return nullptr;
  }
}

int CompareBytes(ByteView a, ByteView b) { return std::memcmp(a.data(), b.data(), a.size()); }

int PxCollate(ByteView a, ByteView b, uint8_t mark) {
  const Collation* collation = CollationOf(mark);
  if (collation == nullptr) return CompareBytes(a, b);
  // "Ab" comes before "aC" because B weighs less than C, although a ranks before A. "ab" and "Ab"
  // tie in weight, and then the ranks put "ab" first. Only identical bytes give 0, as no two codes
  // share a rank.
  const int by_weight = CompareThrough(collation->weights, a, b);
  return by_weight != 0 ? by_weight : CompareThrough(collation->ranks, a, b);
}

}  // namespace qx::paradox
