// Side-by-side measurement. A benchmark is a program whose main function calls Compare or Report
// once for each figure; every call prints one line with ours, the peer's, the ratio and the goal.

#pragma once

#include <functional>
#include <string_view>

namespace qx::bench {

// What the ratio of our figure to the peer's should be.
struct Goal {
  enum class Kind { kNone, kAtMost, kAtLeast };
  Kind kind = Kind::kNone;
  double ratio = 0;
};

constexpr Goal AtMost(double ratio) { return {Goal::Kind::kAtMost, ratio}; }
constexpr Goal AtLeast(double ratio) { return {Goal::Kind::kAtLeast, ratio}; }
// For times: `factor` times the peer's speed, or better.
constexpr Goal AsFastAs(double factor) { return AtMost(1 / factor); }

struct Figure {
  std::string_view name;
  double value;
};

struct Contender {
  std::string_view name;
  std::function<void()> work;  // Is called many times and must do the same job each time.
};

// The wall-clock seconds of one call of `work`, averaged over as many calls as fit a short round.
double Seconds(const std::function<void()>& work);

// Times the two in alternating rounds, so that both meet the same load, and reports each one's
// best.
void Compare(std::string_view what, const Contender& ours, const Contender& peer, Goal goal = {});

// Reports two figures that the caller measured. The unit "s" is scaled to suit the value.
void Report(std::string_view what, std::string_view unit, Figure ours, Figure peer, Goal goal = {});

// Ends the benchmark with a message unless `condition` holds: a wrong result has no speed.
void Require(bool condition, std::string_view what);

// Keeps the compiler from dropping the computation of `value`.
template <typename T>
void Keep(const T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace qx::bench
