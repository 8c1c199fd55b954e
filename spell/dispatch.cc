/*
 * Runs one operation of the spelling engine on a session, chosen by session.op, and records its
 * code in lastCode. An open has to succeed before words are taken. A correction can span several
 * calls: the first prepares the word and runs the strategies, and once these add nothing, `op`
 * moves on to the user phases. Calls depend on what earlier ones left in the session, above all
 * when a correction with an empty word takes up the word verified before it.
 */
#include "spell/dispatch.h"

#include <bit>
#include <new>
#include <utility>
#include <variant>

#include "spell/characters.h"
#include "spell/suggest/strategies.h"
#include "spell/user/user_words.h"
#include "spell/verify/prepare.h"
#include "spell/verify/verify.h"

namespace qx::spell {
namespace {

constexpr uint16_t kLowestDialect = 0x0010;
constexpr uint16_t kHighestDialect = 0x4000;

bool HasDialects(Language language) {
  using enum Language;
  return language == kFrench || language == kGerman || language == kDutch ||
         language == kPortuguese || language == kNorwegian || language == kEnglish;
}

bool CheckDialect(Session& session) {
  if (!HasDialects(session.languageId)) return true;
  if (session.dialect < kLowestDialect) {
    session.dictOptions.Set(SP_DICT_NO_DIALECT);
    return false;
  }
  // 0x0040 is single. 0x0060 and 0x0041 have two bits and 0x8000 lies above the highest dialect,
  // so these get the flag, which does not stop the opening.
  const bool single = std::has_single_bit(session.dialect) && session.dialect <= kHighestDialect;
  session.dictOptions.SetIf(!single, SP_DICT_SEVERAL_DIALECTS);
  return true;
}

std::variant<std::unique_ptr<Dictionary>, SpOpenStatus> LoadDictionary(const Session& session) {
  try {
    return Dictionary::Open(session.dictPath, session.languageId);
  } catch (const std::bad_alloc&) {
    return SP_OPEN_NO_MEMORY;
  }
}

SpEngineCode SpOpenDictionary(Session& session) {
  session.openStatus = {};
  session.dictOptions = {};
  auto loaded = LoadDictionary(session);
  if (const SpOpenStatus* failure = std::get_if<SpOpenStatus>(&loaded)) {
    session.openStatus.Set(*failure);
    return SP_ENG_ERROR;
  }
  // On failure `loaded` frees the new dictionary. One opened earlier stays in the engine, but with
  // openStatus cleared RunOperation takes no words for it.
  if (!CheckDialect(session)) return SP_ENG_ERROR;

  session.engine.dictionary = std::get<std::unique_ptr<Dictionary>>(std::move(loaded));
  const std::string_view variant = session.dictionary().english_variant();
  session.dictOptions.SetIf(variant == "ENC" || variant == "ENM", SP_DICT_ENGLISH_VARIANT);
  session.dictOptions.SetIf(variant == "ENM", SP_DICT_VARIANT_M);
  session.openStatus.Set(SP_OPEN_READY);
  session.hyphenChar = '\0';
  return SP_ENG_DONE;
}

SpEngineCode SpCloseDictionary(Session& session) {
  session.engine = {};
  session.openStatus.Clear(SP_OPEN_READY);
  return SP_ENG_DONE;
}

// Leaves session.word, the suffix and the affixes alone, because RejoinWord needs them when a
// correction takes up the last verified word.
void ForgetResults(Session& session) {
  session.suggestions.Clear();
  session.engine.strategies.Clear();
  session.match.homographs.Clear();
  session.altWord.clear();
  session.splitMaskA = session.splitMaskB = {};
  session.slashMask = session.hyphenMask = session.dashMask = session.ellipsisMask = {};
  for (char& c : session.prevWord) c = Lower(c);
}

SpEngineCode BeginWord(std::string_view word, Session& session) {
  ForgetResults(session);
  // With this code RejoinWord skips its undoing, which would otherwise go by the outcome of the
  // word before.
  session.lastCode = SP_ENG_NOT_FOUND;
  session.match.Clear();
  session.prefix.clear();
  session.suffix.clear();
  session.written.clear();
  session.written.append(word);  // From outside the session: no part of `written` itself.
  return SpPrepareWord(session);
}

SpEngineCode Verify(std::string_view word, Session& session) {
  if (word.empty()) return SP_ENG_NOT_FOUND;
  const SpEngineCode prepared = BeginWord(word, session);
  if (prepared == SP_ENG_ACCEPTED) return VerifyWithoutLookup(session);
  if (prepared == SP_ENG_WILDCARD) return SP_ENG_NOT_FOUND;
  return VerifyWord(prepared, session);
}

// A correction starts from the word as it was written, so this undoes what verifying it has done.
void RejoinWord(Session& session) {
  if (session.lastCode != SP_ENG_NOT_FOUND) {
    session.word = SpLowerCopy(session.word);
    if (session.Speaks(Language::kItalian) || session.Speaks(Language::kSpanish)) {
      session.word += session.suffix;
      // checkEnd has to grow with the word: a suffix of 2 letters moves it by 2.
      session.checkEnd += static_cast<int>(session.suffix.size());
    }
    AffixAnalysis& affixes = session.match.affixes;
    if (session.Speaks(Language::kPortuguese) && !affixes.written_suffix.empty()) {
      session.suffix = affixes.written_suffix;
      affixes.suffix_info = affixes.written_suffix_info;
    }
  }
  if (session.trimFlags.trailingPeriod && !session.word.empty()) session.word += '.';
  // RunOperation measured the word before the suffix and the period came back, so the limit is
  // tested again.
  if (session.word.size() > kMaxWordLength) session.word.clear();
}

SpEngineCode RunStrategies(Session& session) {
  const size_t count_before = session.suggestions.size();
  if (SpRunStrategies(session) == SP_ENG_FOUND || session.suggestions.size() > count_before) {
    return SP_ENG_FOUND;
  }
  session.op = SP_OP_USER_START;
  return SP_ENG_NO_NEW;
}

SpEngineCode BeginCorrection(std::string_view word, Session& session) {
  if (word.empty()) {
    ForgetResults(session);
  } else if (BeginWord(word, session) == SP_ENG_ACCEPTED) {
    return VerifyWithoutLookup(session);
  }
  RejoinWord(session);
  // Set before the strategies run, since RunStrategies may itself move `op` on to the user phases,
  // and that has to stand.
  session.op = SP_OP_RUN_STRATEGIES;
  return RunStrategies(session);
}

SpEngineCode RunUserPhase(Session& session) {
  // Earlier suggestions are dropped here in the first phase only. As `op` advances before the
  // call, SpUserDictSuggest meets SP_OP_USER_START + 1 up to SP_OP_USER_END.
  if (session.op == SP_OP_USER_START) session.suggestions.Clear();
  ++session.op;
  return SpUserDictSuggest(session);
}

SpEngineCode RunOperation(std::string_view word, Session& session) {
  // Closing comes ahead of the checks, so it works with any word and with nothing open.
  if (session.op == SP_OP_CLOSE) return SpCloseDictionary(session);
  if (word.size() > kMaxWordLength || (word.size() == 1 && session.IsCorrecting())) {
    return SP_ENG_ERROR;
  }
  session.wordFlags = {};
  session.caseFlags = {};
  if (session.op == SP_OP_OPEN) return SpOpenDictionary(session);
  if (!session.engine.dictionary || !session.openStatus.Has(SP_OPEN_READY)) {
    session.wordFlags.Set(SP_WORD_DICT_NOT_OPEN);
    return SP_ENG_ERROR;
  }

  if (session.op == SP_OP_VERIFY) return Verify(word, session);
  if (session.op == SP_OP_PREPARE_CORRECTION) return BeginCorrection(word, session);
  if (session.op == SP_OP_RUN_STRATEGIES) return RunStrategies(session);
  if (session.op >= SP_OP_USER_START && session.op < SP_OP_USER_END) return RunUserPhase(session);
  return SP_ENG_NOT_FOUND;
}

}  // namespace

SpEngineCode SpDispatch(std::string_view word, Session& session) {
  const SpEngineCode code = RunOperation(word, session);
  // Stored only now, because a correction with an empty word still reads the code of the call
  // before while it runs.
  session.lastCode = code;
  return code;
}

}  // namespace qx::spell
