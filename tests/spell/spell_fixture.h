// What the tests of the spelling library share. Their texts are UTF-8.

#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "spell/dictionary/format.h"
#include "standins/host/spelling/speller.h"
#include "tests/common/files.h"

namespace qx::spell {

using host::Speller;
using Words = std::vector<std::string>;

// Language indexes.
inline constexpr int16_t kAmerican = 0;
inline constexpr int16_t kAmericanSubdialect = 1;
inline constexpr int16_t kBritish = 2;
inline constexpr int16_t kFrance = 3;
inline constexpr int16_t kCanada = 4;
inline constexpr int16_t kItaly = 5;
inline constexpr int16_t kSpain = 6;
inline constexpr int16_t kGermany = 7;
inline constexpr int16_t kNetherlands = 8;
inline constexpr int16_t kNorway = 9;
inline constexpr int16_t kSweden = 10;
inline constexpr int16_t kDenmark = 11;
inline constexpr int16_t kPortugal = 12;
inline constexpr int16_t kSwitzerland = 15;
inline constexpr int16_t kBrazil = 17;
inline constexpr int16_t kNynorsk = 22;

inline constexpr int16_t kOk = SP_VERIFY_OK;
inline constexpr int16_t kWrong = SP_VERIFY_WRONG;

std::string Ansi(std::string_view utf8);

struct WordCase {
  std::string word;
  int16_t verdict;
  std::string first_suggestion = {};  // Not checked when empty.
};

// Checks each word on its own.
void ExpectVerdicts(const Speller& speller, std::initializer_list<WordCase> cases);

// These take words that are separated by spaces.
void ExpectRight(const Speller& speller, const std::string& words);
void ExpectWrong(const Speller& speller, const std::string& words);

struct CorrectionCase {
  std::string word;
  std::string correction;
};

// Each word is refused, and the verification itself knows its one correction.
void ExpectCorrections(const Speller& speller, std::initializer_list<CorrectionCase> cases);

// All suggestions for a word that must be refused.
Words SuggestionsFor(const Speller& speller, std::string_view word);

// What the process holds of the C heap and of the platform's large buffers.
size_t HeldBytes();

class SpellTest : public ::testing::Test {
 protected:
  // Compiles the sections of a source for a language. Each of `tables` is present and blank.
  static Bytes Compile(int16_t language, std::string_view sections,
                       std::initializer_list<Table> tables = {});

  // Puts a dictionary in the scratch directory, and opens a session on it.
  Speller Open(int16_t language, ByteView dictionary);
  // The same with the sample of spell/samples/ for the language: a few dozen words that reach
  // each of its rules.
  Speller OpenSample(int16_t language);

  host::SpellingLibrary library_;
  test::ScratchDirectory scratch_;
};

}  // namespace qx::spell
