// The outcome that every number and date routine reports, and the markers of a null value.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace qx {

enum class NumResult : int16_t {
  kDone = 0,
  kNull = 1,        // A null value or an empty text was given.
  kInvalid = 2,     // Bad input, a text too wide for its field, or no such conversion.
  kOutOfRange = 3,  // The value is saturated, infinite or blank.
  kUnderflow = 4,   // A value other than zero came out as zero.
};

// A value with the outcome that produced it. The value is meaningful after a failure too: each
// routine states its filler.
template <typename T>
struct Converted {
  T value{};
  NumResult result = NumResult::kDone;

  constexpr bool ok() const { return result == NumResult::kDone; }
};

// Any NaN reads as null; these are the ones that get written.
inline constexpr double kNullDouble = std::bit_cast<double>(~uint64_t{0});
inline constexpr float kNullSingle = std::bit_cast<float>(~uint32_t{0});

inline constexpr int32_t kNullLong = std::numeric_limits<int32_t>::min();
inline constexpr int16_t kNullShort = std::numeric_limits<int16_t>::min();

}  // namespace qx
