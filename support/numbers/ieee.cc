/*
 * Null is tested before anything else, so a null marker or NaN never reaches a cast, and the
 * narrowing functions handle magnitudes beyond their target before they cast.
 */
#include "support/numbers/ieee.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qx {

Converted<double> NumSingleToDouble(float value) {
  if (std::isnan(value)) return {kNullDouble, NumResult::kNull};
  return {static_cast<double>(value)};
}

Converted<float> NumDoubleToSingle(double value) {
  using Single = std::numeric_limits<float>;
  constexpr double kBeyondSingles = 0x1p128;
  if (std::isnan(value)) return {kNullSingle, NumResult::kNull};

  const float sign = std::signbit(value) ? -1.0F : 1.0F;
  const double magnitude = std::fabs(value);
  if (magnitude >= kBeyondSingles) return {sign * Single::infinity(), NumResult::kOutOfRange};

  // Magnitudes between the largest single and 2^128 are capped here, so that the cast cannot round
  // them up to infinity.
  auto cut = static_cast<float>(std::min(magnitude, double{Single::max()}));
  // The cast may round up. The single nearest to 0.1 is about 0.1000000015, so it steps back to
  // about 0.0999999940.
  if (double{cut} > magnitude) cut = std::nextafter(cut, 0.0F);
  if (cut == 0 && magnitude != 0) return {0.0F, NumResult::kUnderflow};
  return {sign * cut};
}

Converted<double> NumLongToDouble(int32_t value) {
  if (value == kNullLong) return {kNullDouble, NumResult::kNull};
  return {static_cast<double>(value)};
}

Converted<int32_t> NumDoubleToLong(double value) {
  constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
  constexpr double kBeyondLongs = 0x1p31;
  if (std::isnan(value)) return {kNullLong, NumResult::kNull};

  const double magnitude = std::fabs(value);
  // The negative limit is -kLargest because the number below it is the null marker.
  if (magnitude >= kBeyondLongs) return {value < 0 ? -kLargest : kLargest, NumResult::kOutOfRange};
  // Zero and denormals are not normal, so they pass on to the cast and give 0 with kDone.
  if (magnitude < 1 && std::isnormal(value)) return {0, NumResult::kUnderflow};
  return {static_cast<int32_t>(value)};
}

}  // namespace qx
