/*
 * Scores each suggestion by its distance from the word as typed and hands the scores to the list
 * for sorting. Penalties add up and the longest run in common is taken off, so a score can be
 * negative. For "recieve", "receive" gets 0 - 3 = -3 and "relieve" 12 - 4 = 8, which puts
 * "receive" first.
 */
#include "spell/suggest/ranking.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "spell/characters.h"

namespace qx::spell {
namespace {

constexpr int kLastLetterPenalty = 16;
constexpr int kLengthPenalty = 4;
constexpr int kVowelPenalty = 4;
constexpr int kConsonantPenalty = 6;

using LetterCounts = std::array<int, 256>;

// A doubled letter counts once, also where the first of the two is a capital.
void CountLetters(std::string_view text, int step, LetterCounts& counts) {
  char previous = '\0';
  for (size_t i = 0; i < text.size(); ++i) {
    const char letter = Lower(text[i]);
    if (i == 0 || letter != previous) counts[Byte(letter)] += step;
    previous = letter;
  }
}

int LetterPenalty(std::string_view a, std::string_view b) {
  LetterCounts surplus{};
  CountLetters(a, +1, surplus);
  // The opposite step cancels letters that both have, so their order does not matter here.
  CountLetters(b, -1, surplus);
  int penalty = 0;
  for (size_t c = 0; c < surplus.size(); ++c) {
    const int weight = IsVowel(static_cast<char>(c)) ? kVowelPenalty : kConsonantPenalty;
    penalty += weight * std::abs(surplus[c]);
  }
  return penalty;
}

int LongestCommonRun(std::string_view a, std::string_view b) {
  size_t longest = 0;
  // `longest` never shrinks, so each start need only try for one letter more, and the search ends
  // when the rest of `a` is too short to beat it.
  for (size_t start = 0; start + longest < a.size(); ++start) {
    while (start + longest < a.size() &&
           b.find(a.substr(start, longest + 1)) != std::string_view::npos) {
      ++longest;
    }
  }
  return static_cast<int>(longest);
}

}  // namespace

int SpScoreSuggestion(std::string_view reference, std::string_view suggestion) {
  // back() is undefined on an empty string, so that is tested first; an empty suggestion takes the
  // penalty.
  const bool same_end = !suggestion.empty() && reference.ends_with(suggestion.back());
  const auto length_difference = std::abs(std::ssize(reference) - std::ssize(suggestion));
  return (same_end ? 0 : kLastLetterPenalty) +
         kLengthPenalty * static_cast<int>(length_difference) +
         LetterPenalty(reference, suggestion) - LongestCommonRun(reference, suggestion);
}

void SpRankSuggestions(size_t first, Session& session) {
  const std::string reference = session.prefix + session.word + session.suffix;
  std::vector<int> scores;
  for (size_t rank = first; rank < session.suggestions.size(); ++rank) {
    // scores[0] belongs to the suggestion at `first`, not to the one at 0.
    scores.push_back(SpScoreSuggestion(reference, session.suggestions[rank]));
  }
  session.suggestions.Sort(first, scores);
}

}  // namespace qx::spell
