#include "tools/dictionary/fragment_coder.h"

#include <optional>
#include <queue>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "spell/dictionary/format.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {
namespace {

// Literals are numbered from 0, and composites after them as they are made.
using Symbol = uint16_t;
using Pair = std::pair<Symbol, Symbol>;

// Keeps count of the neighbouring symbols in all samples while pairs are merged.
class PairMerger {
 public:
  PairMerger(const std::map<std::string, int>& samples, std::string_view literals) {
    for (const auto& [bytes, weight] : samples) {
      Sample& sample = samples_.emplace_back(Sample{{}, weight});
      for (const char byte : bytes) sample.symbols.push_back(literals.find(byte));
      Count(samples_.size() - 1, +1);
    }
    for (const auto& [pair, tally] : tallies_) queue_.emplace(tally.count, pair);
  }

  // Nothing once no pair occurs twice.
  std::optional<Pair> MergeCommonest(Symbol merged) {
    const std::optional<Pair> pair = TakeCommonest();
    if (!pair) return std::nullopt;

    std::set<Pair> new_pairs;
    for (const size_t index : std::exchange(tallies_[*pair].samples, {})) {
      Count(index, -1);
      std::vector<Symbol>& symbols = samples_[index].symbols;
      Replace(*pair, merged, symbols);
      Count(index, +1);
      for (size_t i = 1; i < symbols.size(); ++i) {
        if (symbols[i - 1] == merged || symbols[i] == merged) {
          new_pairs.emplace(symbols[i - 1], symbols[i]);
        }
      }
    }
    for (const Pair& new_pair : new_pairs) queue_.emplace(tallies_[new_pair].count, new_pair);
    return pair;
  }

 private:
  struct Sample {
    std::vector<Symbol> symbols;
    int weight;
  };

  struct Tally {
    int count = 0;
    // All that have the pair, and some that had it. A sample may be listed twice, which does no
    // harm: taking its counts out and in again leaves them as they were.
    std::vector<size_t> samples;
  };

  struct PairHash {
    size_t operator()(Pair pair) const { return size_t{pair.first} << 16 | pair.second; }
  };

  void Count(size_t index, int sign) {
    const Sample& sample = samples_[index];
    for (size_t i = 1; i < sample.symbols.size(); ++i) {
      Tally& tally = tallies_[{sample.symbols[i - 1], sample.symbols[i]}];
      tally.count += sign * sample.weight;
      if (sign > 0 && (tally.samples.empty() || tally.samples.back() != index)) {
        tally.samples.push_back(index);
      }
    }
  }

  static void Replace(Pair pair, Symbol merged, std::vector<Symbol>& symbols) {
    for (size_t i = 1; i < symbols.size(); ++i) {
      if (Pair(symbols[i - 1], symbols[i]) != pair) continue;
      symbols[i - 1] = merged;
      symbols.erase(symbols.begin() + static_cast<ptrdiff_t>(i));
    }
  }

  // A pair's count only falls after it is queued, so one that is out of date is just queued again.
  std::optional<Pair> TakeCommonest() {
    while (!queue_.empty() && queue_.top().first > 1) {
      const auto [queued_count, pair] = queue_.top();
      queue_.pop();
      if (tallies_[pair].count == queued_count) return pair;
      queue_.emplace(tallies_[pair].count, pair);
    }
    return std::nullopt;
  }

  std::vector<Sample> samples_;
  std::unordered_map<Pair, Tally, PairHash> tallies_;
  std::priority_queue<std::pair<int, Pair>> queue_;
};

// A block's first entry has its head byte changed, so those that it can get are always included.
std::string UsedBytes(const std::map<std::string, int>& samples) {
  std::set<char> used = {0, spell::kHeadMixedCase, static_cast<char>(spell::kHeadInitialCapital)};
  for (const auto& [bytes, weight] : samples) used.insert(bytes.begin(), bytes.end());
  return {used.begin(), used.end()};
}

}  // namespace

FragmentCoder::FragmentCoder(const std::map<std::string, int>& samples, int code_bits) {
  const size_t code_count = size_t{1} << code_bits;
  const std::string literals = UsedBytes(samples);
  if (literals.size() >= code_count) throw Refusal("the words need more code bits");

  std::vector<Pair> composites;
  PairMerger merger(samples, literals);
  for (size_t symbol = literals.size(); symbol + 1 < code_count; ++symbol) {
    const std::optional<Pair> pair = merger.MergeCommonest(symbol);
    if (!pair) break;
    composites.push_back(*pair);
  }

  Append(texts_, AsBytes(literals));
  offsets_.resize(code_count * sizeof(uint16_t));
  lengths_.resize(code_count);
  WriteBe<uint16_t>(offsets_, 0, composites.size());

  std::vector<std::pair<uint16_t, std::string>> symbols;  // The code and the text of each.
  for (size_t i = 0; i < literals.size(); ++i) {
    const auto& [code, text] = symbols.emplace_back(i + 1, literals.substr(i, 1));
    Define(code, text, i, 1);
  }
  for (size_t i = 0; i < composites.size(); ++i) {
    const auto [left, left_text] = symbols[composites[i].first];
    const auto [right, right_text] = symbols[composites[i].second];
    const auto& [code, text] =
        symbols.emplace_back(code_count - composites.size() + i, left_text + right_text);
    Define(code, text, left << spell::kCompositeLeftShift | right >> 8, right & UINT8_MAX);
  }
}

void FragmentCoder::Define(uint16_t code, const std::string& text, uint16_t offset,
                           uint8_t length) {
  codes_.emplace(text, code);
  WriteLe<uint16_t>(offsets_, code * sizeof(uint16_t), offset);
  WriteLe<uint8_t>(lengths_, code, length);
}

std::vector<uint16_t> FragmentCoder::Encode(std::string_view bytes) const {
  std::vector<uint16_t> codes;
  while (!bytes.empty()) {
    std::string longest(bytes);
    while (longest.size() > 1 && !codes_.contains(longest)) longest.pop_back();
    codes.push_back(codes_.at(longest));
    bytes.remove_prefix(longest.size());
  }
  return codes;
}

}  // namespace qx::mkdict
