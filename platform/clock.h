// The local time, the form in which files carry it, and waiting.
#pragma once

#include <chrono>
#include <cstdint>

namespace qx::platform {

struct LocalTime {
  int year = 0;   // In full, such as 1994.
  int month = 0;  // From 1.
  int day = 0;    // From 1.
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;

  bool operator==(const LocalTime&) const = default;
};

inline constexpr int kFirstFileYear = 1980;
inline constexpr int kLastFileYear = 2107;

// A local time from kFirstFileYear to kLastFileYear in 2-second steps.
struct FileTime {
  uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
  uint16_t time = 0;  // hour << 11 | minute << 5 | second / 2

  bool operator==(const FileTime&) const = default;
};

LocalTime CurrentLocalTime();

// Rounds down to an even second. A year out of range gives the first or the last file time.
FileTime ToFileTime(const LocalTime& time);
LocalTime ToLocalTime(FileTime time);

// The time since some moment in the past. Setting the system's clock does not affect it.
std::chrono::milliseconds MonotonicClock();

// Sleeps for at least `duration`, signals notwithstanding.
void Sleep(std::chrono::microseconds duration);

// Bounds a wait for something that can only be polled:
//
//   const Deadline deadline(std::chrono::seconds(5));
//   while (!TryIt()) {
//     if (!deadline.Pause()) return kBusy;
//   }
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds timeout);

  // Zero once the deadline has passed.
  std::chrono::milliseconds Remaining() const;

  // Sleeps for `pause` and returns true, or returns false at once if the deadline has passed.
  bool Pause(std::chrono::microseconds pause = std::chrono::milliseconds(1)) const;

 private:
  std::chrono::milliseconds end_;
};

}  // namespace qx::platform
