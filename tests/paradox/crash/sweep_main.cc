// The whole crash sweep: every kind of change, in both modes, killed at each write and each sync.
// It prints what each kill point left, and a summary; scripts/crash-sweep runs it.
//
//   px_crash_sweep_all [--later N] [--kind NAME]... [--mode exclusive|shared]

#include <cctype>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/paradox/crash/crash_sweep.h"
#include "tests/paradox/fixtures/engine_host.h"

namespace {

using qx::paradox::crash::KindResult;
using qx::paradox::crash::Mode;
using qx::paradox::crash::PointResult;

// A finding without its counts, to count alike ones together. Codes, which are negative, stay.
std::string Category(const std::string& finding) {
  // Each run of digits becomes one "#", except right after a minus sign: "12 rows lost, code -105"
  // gives "# rows lost, code -105". The flag stays set from the minus until the next character
  // that is neither a digit nor a minus, so different codes stay in different categories.
  std::string category;
  bool in_code = false;
  for (const char c : finding) {
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (c == '-') in_code = true;
    if (!digit && c != '-') in_code = false;
    if (!digit || in_code) {
      category += c;
    } else if (category.empty() || category.back() != '#') {
      category += '#';
    }
  }
  return category;
}

std::string Join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  qx::paradox::crash::SweepOptions options;
  std::vector<std::string> kinds;
  std::vector<Mode> modes;
  // Options come in pairs of name and value, hence the step of two. --kind and --mode add to their
  // lists when repeated, while a later --later replaces the earlier number.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--later") {
      options.later_changes = std::stoi(value);
    } else if (option == "--kind") {
      kinds.push_back(value);
    } else if (option == "--mode") {
      modes.push_back(value == "shared" ? Mode::kShared : Mode::kExclusive);
    } else {
      std::cerr << "unknown option " << option << "\n";
      return 2;
    }
  }
  // An option left out means the whole range. The lists of writes and syncs in the options stay
  // empty too, so the sweep tries each kill point.
  if (kinds.empty()) kinds = qx::paradox::crash::KindNames();
  if (modes.empty()) modes = {Mode::kExclusive, Mode::kShared};

  qx::test::EngineHost host;
  std::vector<std::string> summary;
  int bad_points = 0, all_points = 0;
  for (const std::string& kind : kinds) {
    for (const Mode mode : modes) {
      // Flushed before the sweep starts, so that a run that hangs or dies still shows which kind
      // and mode it was in.
      std::cout << "== " << kind << ", " << ModeName(mode) << "\n" << std::flush;
      const KindResult result =
          qx::paradox::crash::Sweep(kind, mode, options, [](const PointResult& point) {
            std::cout << "  " << Describe(point.point) << ": "
                      << (point.findings.empty() ? "ok" : Join(point.findings));
            if (!point.notes.empty()) std::cout << "  [" << Join(point.notes) << "]";
            std::cout << "\n" << std::flush;
          });
      for (const std::string& problem : result.problems)
        std::cout << "  PROBLEM: " << problem << "\n";
      // Counts findings, while "bad" counts kill points: a point with two findings adds one to
      // "bad" and two here. The map is sorted, so the categories come out in the order of their
      // text.
      std::map<std::string, int> categories;
      int bad = 0;
      for (const PointResult& point : result.points) {
        if (!point.findings.empty()) ++bad;
        for (const std::string& finding : point.findings) ++categories[Category(finding)];
      }
      bad_points += bad;
      all_points += static_cast<int>(result.points.size());
      std::string line = kind + ", " + std::string(ModeName(mode)) + ": " +
                         std::to_string(result.writes) + " writes, " +
                         std::to_string(result.syncs) + " syncs; " + std::to_string(bad) + " of " +
                         std::to_string(result.points.size()) + " kill points with findings";
      if (!result.problems.empty()) line += " (the sweep could not run it)";
      summary.push_back(line);
      // Indented, and added right after the line of their kind and mode, which they break down.
      for (const auto& [category, count] : categories) {
        summary.push_back("    " + std::to_string(count) + " x " + category);
      }
    }
  }
  std::cout << "\n== Summary\n";
  for (const std::string& line : summary) std::cout << line << "\n";
  std::cout << bad_points << " of " << all_points << " kill points with findings\n";
  // The script can go by the exit code: 0 when no kill point has a finding, 1 when at least one
  // has, and 2, above, for an unknown option.
  return bad_points == 0 ? 0 : 1;
}
