// The records of a worksheet file: a type word, a length word and a body of that length, all
// little-endian.

#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::translator {

inline constexpr size_t kRecordHeaderSize = 4;
inline constexpr size_t kRecordLengthOffset = 2;

// Of a longer body only this much is read, and it is never rewritten.
inline constexpr size_t kMaxRecordBody = 2048;

inline constexpr uint16_t WK_BOF = 0x0000;

inline constexpr uint16_t WK1_LABEL = 0x000F;
inline constexpr uint16_t WK1_STRING = 0x0033;
inline constexpr uint16_t WK1_RANGE_NAME = 0x0047;
inline constexpr uint16_t WK1_PASSWORD = 0x004B;

inline constexpr uint16_t WK3_PASSWORD = 0x0002;
inline constexpr uint16_t WK3_RANGE_NAME = 0x0009;
inline constexpr uint16_t WK3_LABEL = 0x0016;
inline constexpr uint16_t WK3_STRING = 0x001A;

// The first word of the BOF record. The first two have the .WK1 layout.
enum class WorksheetVersion : uint16_t { kWk1 = 0x0406, kWk1Cp932 = 0x0601, kWk3 = 0x1000 };

// Where the body of a .WK3 file's BOF record has the LMBCS group.
inline constexpr size_t kWk3GroupOffset = 16;

inline constexpr size_t kRangeNameFieldSize = 16;

}  // namespace qx::translator
