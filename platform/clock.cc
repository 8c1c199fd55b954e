/*
 * Reads the system clock for calendar times and the steady clock for waits, and packs local times
 * into the two 16-bit words of a file time. Both directions of the packing share the same BitField
 * constants, so a change of layout is made in one place. Deadline keeps an end on the steady clock
 * and polls against it.
 */
#include "platform/clock.h"

#include <algorithm>
#include <thread>

#include "platform/internal/posix.h"

namespace qx::platform {
namespace {

namespace chrono = std::chrono;

constexpr LocalTime kFirstFileTime = {kFirstFileYear, 1, 1, 0, 0, 0};
constexpr LocalTime kLastFileTime = {kLastFileYear, 12, 31, 23, 59, 58};

struct BitField {
  int shift;
  int width;

  constexpr int Put(int value) const { return (value & ((1 << width) - 1)) << shift; }
  constexpr int Get(uint16_t word) const { return (word >> shift) & ((1 << width) - 1); }
};

constexpr BitField kYear = {9, 7};
constexpr BitField kMonth = {5, 4};
constexpr BitField kDay = {0, 5};
constexpr BitField kHour = {11, 5};
constexpr BitField kMinute = {5, 6};
constexpr BitField kTwoSeconds = {0, 5};

}  // namespace

LocalTime CurrentLocalTime() {
  using Hundredths = chrono::duration<int, std::centi>;
  const auto now = chrono::system_clock::now();
  // Both parts come from one reading of the clock. Two readings could straddle a second and join
  // the old second to the new hundredths.
  const auto whole_seconds = chrono::floor<chrono::seconds>(now);
  LocalTime time = internal::LocalTimeAt(chrono::system_clock::to_time_t(whole_seconds));
  time.hundredths = chrono::floor<Hundredths>(now - whole_seconds).count();
  return time;
}

FileTime ToFileTime(const LocalTime& time) {
  // The recursion ends after one step, because the limits' own years are in range.
  if (time.year < kFirstFileTime.year) return ToFileTime(kFirstFileTime);
  if (time.year > kLastFileTime.year) return ToFileTime(kLastFileTime);
  // 15 March 1994 gives 14 << 9 | 3 << 5 | 15, which is 0x1C6F.
  const int date_word =
      kYear.Put(time.year - kFirstFileTime.year) | kMonth.Put(time.month) | kDay.Put(time.day);
  const int time_word =
      kHour.Put(time.hour) | kMinute.Put(time.minute) | kTwoSeconds.Put(time.second / 2);
  return {static_cast<uint16_t>(date_word), static_cast<uint16_t>(time_word)};
}

LocalTime ToLocalTime(FileTime time) {
  return {.year = kFirstFileTime.year + kYear.Get(time.date),
          .month = kMonth.Get(time.date),
          .day = kDay.Get(time.date),
          .hour = kHour.Get(time.time),
          .minute = kMinute.Get(time.time),
          .second = 2 * kTwoSeconds.Get(time.time)};
}

chrono::milliseconds MonotonicClock() {
  return chrono::floor<chrono::milliseconds>(chrono::steady_clock::now().time_since_epoch());
}

void Sleep(chrono::microseconds duration) { std::this_thread::sleep_for(duration); }

Deadline::Deadline(chrono::milliseconds timeout) : end_(MonotonicClock() + timeout) {}

chrono::milliseconds Deadline::Remaining() const {
  return std::max(end_ - MonotonicClock(), chrono::milliseconds::zero());
}

bool Deadline::Pause(chrono::microseconds pause) const {
  // Tested before the sleep, which is not shortened to fit: with 1 ms left and a pause of 50 ms it
  // sleeps for all 50 and returns true, so the caller gets one more try after the deadline.
  if (Remaining() == chrono::milliseconds::zero()) return false;
  Sleep(pause);
  return true;
}

}  // namespace qx::platform
