// The words that the spelling bench takes from running text.

#include "bench/spelling/running_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qx::bench {
namespace {

using ::testing::UnorderedElementsAre;

// Quotes, dashes, arrows and symbols are no words, and a quoted word is the word: each checker
// judges the word inside, so a quote kept with it would hide what any of them refuses.
TEST(RunningText, TakesTheWordsOfProseWithoutQuotesAndSymbols) {
  const std::vector<std::string> words = FrequentWordsIn(
      ".TH DATEI 1\n"
      "Die »Datei« wird \\fBnicht\\fR gelesen … → § a…z\n"
      "l’option d’un ”auto” Datei\n"
      "caf\xE9 Datei\n",
      100);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.front(), "Datei");
  EXPECT_THAT(words,
              UnorderedElementsAre("Datei", "Die", "wird", "gelesen", "l’option", "d’un", "auto"));
}

}  // namespace
}  // namespace qx::bench
