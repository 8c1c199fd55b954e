/*
 * Converts a value in place: Load copies a number out of its bytes, and Store copies the converted
 * one back and passes on its result. Both public functions first ask ConvertWithoutClock, which
 * settles the pairs they treat alike; nullopt leaves the pair to them, since they handle the time
 * of day differently. Numbers widen to a double that is stored in the value, from which
 * ConvertDouble narrows to the target. A BOOLEAN target, or a small integer going to LONG_INTEGER,
 * skips that step.
 */
#include "support/numbers/convert_value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "support/numbers/date_digits.h"
#include "support/numbers/ieee.h"
#include "support/numbers/px_dates.h"

namespace qx {
namespace {

// Going by bytes instead of by the union's members leaves the rest of the value defined.
template <typename T>
T Load(const ValueData& value) {
  T number;
  std::memcpy(&number, &value, sizeof number);
  return number;
}

template <typename T>
NumResult Store(ValueData& value, Converted<T> converted) {
  // Only sizeof(T) bytes change, so T must be the target's own type. The bytes are written
  // whatever the result is, which leaves a null or saturated number behind.
  std::memcpy(&value, &converted.value, sizeof(T));
  return converted.result;
}

// True when any bit of the value is set: -0.0 and the null double and float are true.
template <typename Bits>
NumResult StoreTruth(ValueData& value) {
  return Store<int16_t>(value, {Load<Bits>(value) != 0});
}

// Groups the source types by width, since StoreTruth looks at bits and not at numbers.
NumResult ConvertToBoolean(uint8_t from, ValueData& value) {
  switch (from) {
    case DOUBLE:
      return StoreTruth<uint64_t>(value);
    case FLOAT:
    case LONG_INTEGER:
      return StoreTruth<uint32_t>(value);
    case SHORT_INTEGER:
    case USHORT_INTEGER:
      return StoreTruth<uint16_t>(value);
    default:
      return NumResult::kInvalid;
  }
}

template <typename Word>
Converted<Word> DoubleToWord(double number, int32_t lowest, Word null) {
  const auto [whole, result] = NumDoubleToLong(number);
  // A null leaves before the clamp, which would take it for an ordinary number.
  if (result == NumResult::kNull) return {null, result};
  // Clamps in 32 bits, before the cast could drop the upper half: as uint16_t, 70000 becomes 65535
  // and -5 becomes 0, both with kOutOfRange.
  const int32_t clamped = std::clamp<int32_t>(whole, lowest, std::numeric_limits<Word>::max());
  return {static_cast<Word>(clamped), clamped == whole ? result : NumResult::kOutOfRange};
}

NumResult ConvertDouble(uint8_t to, ValueData& value) {
  const auto number = Load<double>(value);
  switch (to) {
    case FLOAT:
      return Store(value, NumDoubleToSingle(number));
    case LONG_INTEGER:
      return Store(value, NumDoubleToLong(number));
    case SHORT_INTEGER:
      // The range starts one above kNullShort, so that a saturated number cannot read as null.
      return Store(value, DoubleToWord<int16_t>(number, kNullShort + 1, kNullShort));
    case USHORT_INTEGER:
      // A null double gives 0 here, told from a real 0 by kNull alone.
      return Store(value, DoubleToWord<uint16_t>(number, 0, 0));
    default:
      return NumResult::kInvalid;
  }
}

// Stores the double even when it is only a step, because ConvertDouble reads its number from
// `value`. The result of widening counts only for a DOUBLE target; otherwise ConvertDouble judges
// the stored double afresh.
NumResult ConvertThroughDouble(Converted<double> widened, uint8_t to, ValueData& value) {
  const NumResult result = Store(value, widened);
  return to == DOUBLE ? result : ConvertDouble(to, value);
}

NumResult ConvertThroughLong(int32_t number, uint8_t to, ValueData& value) {
  if (to == LONG_INTEGER) return Store<int32_t>(value, {number});
  return ConvertThroughDouble(NumLongToDouble(number), to, value);
}

NumResult ConvertNumber(uint8_t from, uint8_t to, ValueData& value) {
  // Must come first: truth goes by the bits, so 0.25 is true, though rounded to a whole number it
  // would be 0.
  if (to == BOOLEAN) return ConvertToBoolean(from, value);
  switch (from) {
    case BOOLEAN:
      return ConvertThroughLong(Load<int16_t>(value) != 0 ? 1 : 0, to, value);
    case SHORT_INTEGER:
      return ConvertThroughLong(Load<int16_t>(value), to, value);
    case USHORT_INTEGER:
      return ConvertThroughLong(Load<uint16_t>(value), to, value);
    case LONG_INTEGER:
      return ConvertThroughLong(Load<int32_t>(value), to, value);
    case FLOAT:
      return ConvertThroughDouble(NumSingleToDouble(Load<float>(value)), to, value);
    case DOUBLE:
      return ConvertDouble(to, value);
    default:
      return NumResult::kInvalid;
  }
}

bool HoldsDay(uint8_t type) { return type == BPDATETIME || type == BPDATE; }
bool HoldsTime(uint8_t type) { return type == BPDATETIME || type == BPTIME; }

// Every conversion but those that take a time of day apart or put one together.
std::optional<NumResult> ConvertWithoutClock(uint8_t from, uint8_t to, ValueData& value) {
  if (from == to) return NumResult::kDone;
  // Only the source's family is looked at: a number bound for a date type ends as kInvalid in
  // ConvertDouble.
  if (ValueFamily(from) != FAMILY_DATE) return ConvertNumber(from, to, value);
  if (HoldsDay(from) && HoldsDay(to)) return NumResult::kDone;
  // A time is a moment of day 0, so its double already serves as a BPDATETIME.
  if (from == BPTIME && to == BPDATETIME) return NumResult::kDone;
  if (HoldsDay(from) && to == BPDAYS) {
    // The floor finds the right day before day 0 too: -1.25 lies in day -2, while cutting off the
    // fraction would give -1.
    return Store(value, NumDoubleToLong(std::floor(Load<double>(value))));
  }
  if (from == BPDAYS && HoldsDay(to)) return Store(value, NumLongToDouble(Load<int32_t>(value)));
  return std::nullopt;
}

void DropDay(ValueData& value) {
  const auto moment = Load<double>(value);
  // Keeps the part since midnight: -1.25 lies 0.75 into day -2, which is 18:00.
  if (!std::isnan(moment)) Store<double>(value, {moment - std::floor(moment)});
}

// Lets six time digits do the rounding: 0.5 becomes 120000 and then 43200. A moment less than half
// a second before midnight becomes 000000 and so 0, not 86400.
NumResult RoundToSeconds(ValueData& value) {
  std::array<char, kTimeDigits> time{};
  const NumResult result = NumDateTimeToDigits(Load<double>(value), time, DigitLayout::kTimeOnly);
  if (result != NumResult::kDone) return result;
  return Store<int32_t>(value, {SecondsOf(ReadTimeDigits({time.data(), time.size()}))});
}

Converted<double> WrappedTimeOf(int32_t seconds) {
  // Without this test a null would be written as 231408 and pass for a time.
  if (seconds == kNullLong) return {kNullDouble, NumResult::kNull};
  std::array<char, kTimeDigits> time{};
  // Writes 90000 seconds as 250000, which NumDigitsToDateTime wraps to one o'clock. The result can
  // be ignored, as six digits without a date are a length that is accepted.
  NumDaySecondsToDigits({.seconds = seconds}, time, DigitLayout::kTimeOnly);
  return NumDigitsToDateTime({time.data(), time.size()}, DigitLayout::kTimeOnly);
}

NumResult CutToSeconds(ValueData& value) {
  std::array<char, kTimeStampDigits> text{};
  const NumResult result = PxDateTimeToText(Load<double>(value), text);
  if (result != NumResult::kDone) return result;
  // Reads just the six characters behind the date; the hundredths after them are left out, so they
  // cannot raise the second.
  return Store(value, PxDigitsToSeconds({text.data() + kDateDigits, kTimeDigits}));
}

NumResult ExpandCheckedSeconds(ValueData& value) {
  std::array<char, kPxTimeDigits> text{};
  const NumResult result = PxSecondsToText(Load<int32_t>(value), text);
  if (result != NumResult::kDone) return result;
  return Store(value, PxDigitsToTime({text.data(), text.size()}));
}

}  // namespace

NumResult NumConvertValue(uint8_t from, uint8_t to, ValueData& value) {
  // Tests whether there is an answer, not whether it is a good one: a kInvalid from there ends
  // here as well.
  if (const auto result = ConvertWithoutClock(from, to, value)) return *result;
  if (HoldsDay(from) && to == BPTIME) {
    DropDay(value);
    return from == BPDATETIME ? NumResult::kDone : NumResult::kInvalid;
  }
  if (HoldsTime(from) && to == BPSECONDS) return RoundToSeconds(value);
  if (from == BPSECONDS && HoldsTime(to)) return Store(value, WrappedTimeOf(Load<int32_t>(value)));
  return NumResult::kInvalid;
}

NumResult PxConvertValue(uint8_t from, uint8_t to, ValueData& value) {
  if (const auto result = ConvertWithoutClock(from, to, value)) return *result;
  // BPDATE is left out: on its way to BPTIME or BPSECONDS it falls through to kInvalid, with the
  // value unchanged.
  if (from == BPDATETIME && to == BPTIME) return NumResult::kDone;
  if (HoldsTime(from) && to == BPSECONDS) return CutToSeconds(value);
  if (from == BPSECONDS && HoldsTime(to)) return ExpandCheckedSeconds(value);
  return NumResult::kInvalid;
}

}  // namespace qx
