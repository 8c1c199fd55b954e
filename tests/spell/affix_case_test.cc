// The rules for words with affixes, on the state that an analysis leaves.

#include "spell/verify/affix_case.h"

#include "spell/characters.h"
#include "spell/entry_flags.h"
#include "tests/spell/spell_fixture.h"

namespace qx::spell {
namespace {

TEST(AffixCase, JudgesPrefixStemAndSuffixTogether) {
  const struct {
    std::string prefix, stem, suffix, listed, expected;
  } cases[] = {{"l'", "homme", "", "homme", "l'homme"},    {"L'", "HOMME", "", "homme", "L'HOMME"},
               {"l'", "italie", "", "Italie", "l'Italie"}, {"QU'", "il", "", "il", "Qu'il"},
               {"l'", "HoMme", "", "homme", "l'Homme"},    {"", "Dit", "-il", "dit", "Dit-il"},
               {"", "dit", "-IL", "dit", "dit-il"},        {"", "DIT", "-il", "dit", "DIT-IL"}};
  for (const auto& [prefix, stem, suffix, listed, expected] : cases) {
    Session session;
    session.languageId = Language::kFrench;
    // The session holds its parts in lower case and their original case apart, in the affixes; the
    // check has to write the case back.
    session.prefix = SpLowerCopy(prefix);
    session.word = SpLowerCopy(stem);
    session.suffix = SpLowerCopy(suffix);
    session.match.affixes = {.prefix_case = SpCaseClass(prefix).kind,
                             .suffix_case = SpCaseClass(suffix).kind,
                             .stem = SpCaseClass(stem)};
    session.match.homographs.Add({SpCaseClass(listed), {}});

    // A word already written as expected must be found, the others corrected: L'HOMME is right,
    // while QU'il must become Qu'il.
    const bool right = prefix + stem + suffix == expected;
    EXPECT_EQ(SpCheckAffixCase(session), right ? SP_ENG_FOUND : SP_ENG_CORRECTED) << expected;
    const std::string_view new_stem = right ? session.word : session.suggestions.correction();
    // Only the stem can come from the correction; prefix and suffix are read from the session,
    // where the check rewrites them: for DIT-il the suffix has to turn into -IL.
    EXPECT_EQ(session.prefix + std::string(new_stem) + session.suffix, expected);
  }
}

TEST(AffixClass, IsDecodedByLanguage) {
  const struct {
    Language language;
    // The byte has a meaning only together with the language: 5 yields nothing in French and
    // Portuguese, and 0 still sets flags in Portuguese.
    uint8_t byte;
    uint16_t affix_class, verb_flags, entry_flags;
  } cases[] = {
      {Language::kFrench, 0x36, 16, 512, 0x0300},   {Language::kFrench, 0x05, 0, 0, 0},
      {Language::kItalian, 0x1B, 512, 256, 0x0100}, {Language::kItalian, 0x08, 0, 0, 0},
      {Language::kSpanish, 0xB4, 4, 1536, 0x0602},  {Language::kPortuguese, 0, 0, 128, 0x0200},
      {Language::kPortuguese, 5, 0, 0, 0}};
  for (const auto& [language, byte, affix_class, verb_flags, entry_flags] : cases) {
    // Starts empty, as the decoder returns the class and the verb flags but hands the entry flags
    // back through this argument.
    Flags<EntryFlag> flags;
    EXPECT_THAT(SpDecodeAffixClass(byte, language, flags),
                ::testing::FieldsAre(affix_class, verb_flags));
    EXPECT_EQ(flags.bits(), entry_flags) << int{byte};
  }
}

}  // namespace
}  // namespace qx::spell
