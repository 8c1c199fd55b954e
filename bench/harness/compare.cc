/*
 * Times pieces of work with Google Benchmark and prints one line for each comparison. Compare runs
 * the contenders in turn through Seconds, keeps the lowest time of each and hands both to Report,
 * which forms the ratio, scales the units and adds the verdict. A missed goal is only printed,
 * while a failed Require ends the process with a failure status.
 */
#include "bench/harness/compare.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace qx::bench {
namespace {

constexpr int kRounds = 5;
constexpr double kRoundSeconds = 0.1;

class SecondsPerCall : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    // The accumulated time covers all iterations: 250 of them in 0.1 s make 0.0004 s a call.
    seconds_ = runs.back().real_accumulated_time / static_cast<double>(runs.back().iterations);
  }
  double seconds() const { return seconds_; }

 private:
  double seconds_ = 0;
};

std::string WithUnit(double value, std::string_view unit) {
  if (unit == "s") {
    // 0.0004 s becomes 0.4 ms and then 400 us, printed without decimals because it has reached
    // 100. Anything below a nanosecond stays in ns.
    for (const char* smaller : {"ms", "us", "ns"}) {
      if (value >= 1) break;
      value *= 1000;
      unit = smaller;
    }
  }
  std::ostringstream text;
  text << std::fixed << std::setprecision(value < 100 ? 2 : 0) << value << ' ' << unit;
  return text.str();
}

std::string Verdict(double ratio, Goal goal) {
  if (goal.kind == Goal::Kind::kNone) return {};
  const bool at_most = goal.kind == Goal::Kind::kAtMost;
  // The bound itself counts as met.
  const bool met = at_most ? ratio <= goal.ratio : ratio >= goal.ratio;
  std::ostringstream text;
  text << " (goal: " << (at_most ? "at most " : "at least ") << std::setprecision(3) << goal.ratio
       << (met ? ", met)" : ", NOT MET)");
  return text.str();
}

}  // namespace

double Seconds(const std::function<void()>& work) {
  const auto loop = [&work](benchmark::State& state) {
    while (state.KeepRunning()) work();
  };
  // Real time also counts waiting for a disk or a server, which processor time would miss.
  benchmark::RegisterBenchmark("work", loop)->UseRealTime()->MinTime(kRoundSeconds);
  SecondsPerCall reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The library's list is global. Left there, this entry would run again in the next call, with a
  // reference to work that may be gone.
  benchmark::ClearRegisteredBenchmarks();
  return reporter.seconds();
}

void Compare(std::string_view what, const Contender& ours, const Contender& peer, Goal goal) {
  double our_best = std::numeric_limits<double>::infinity();
  double peer_best = our_best;
  for (int round = 0; round < kRounds; ++round) {
    our_best = std::min(our_best, Seconds(ours.work));
    peer_best = std::min(peer_best, Seconds(peer.work));
  }
  Report(what, "s", {ours.name, our_best}, {peer.name, peer_best}, goal);
}

void Report(std::string_view what, std::string_view unit, Figure ours, Figure peer, Goal goal) {
  const double ratio = ours.value / peer.value;
  std::cout << what << "\n    " << ours.name << ' ' << WithUnit(ours.value, unit) << ", "
            << peer.name << ' ' << WithUnit(peer.value, unit) << ", ratio " << std::setprecision(3)
            << ratio << Verdict(ratio, goal) << std::endl;
}

void Require(bool condition, std::string_view what) {
  if (condition) return;
  std::cerr << "benchmark failed: " << what << '\n';
  std::exit(EXIT_FAILURE);
}

}  // namespace qx::bench
