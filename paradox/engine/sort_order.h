// The four orders in which alpha keys sort. The national ones are made for code page 437.

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "paradox/engine/result.h"
#include "platform/bytes.h"

namespace qx::paradox {

struct SortOrder {
  uint8_t mark;           // What a header has for it.
  std::string_view name;  // As written into the 4.0 layout.
  uint8_t family;         // Goes into the counter byte of a new index.
};

constexpr uint8_t kAsciiMark = 0;
constexpr uint8_t kIntlMark = 0xB7;
constexpr uint8_t kNordanMark = 0x82;
constexpr uint8_t kSwedfinMark = 0xF0;

// By PxSortOrder.
constexpr std::array<SortOrder, 4> kSortOrders = {{
    {kAsciiMark, "ascii", 0},
    {kIntlMark, "intl", 1},
    {kNordanMark, "nordan", 2},
    {kSwedfinMark, "swedfin", 2},
}};

// The place in kSortOrders of the order with this mark, or PXE_NO_POSITION.
constexpr int SortOrderOf(uint8_t mark) {
  for (int order = 0; order < std::ssize(kSortOrders); ++order) {
    if (kSortOrders[order].mark == mark) return order;
  }
  return PXE_NO_POSITION;
}

constexpr int kCodeCount = 256;

// By character code. The ranks are all different, and part the characters of one weight.
struct Collation {
  std::array<uint16_t, kCodeCount> weights = {};
  std::array<uint8_t, kCodeCount> ranks = {};
};

// Null for any mark but those of the national orders.
const Collation* CollationOf(uint8_t mark);

// The comparisons take texts of one length, and answer below, at or above 0 as `a` sorts before,
// with or after `b`. Only identical texts are equal.

int CompareBytes(ByteView a, ByteView b);

// Weights decide first, over the whole length, and then ranks. Without a collation, bytes do.
int PxCollate(ByteView a, ByteView b, uint8_t mark);

}  // namespace qx::paradox
