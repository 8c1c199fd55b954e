/*
 * Checks a word against the session's user dictionaries and suggests corrections from them.
 * Verification gathers a word's homographs from each dictionary and settles on one match, which
 * SpUserDictsCheck writes into the session for the later case check. Correction runs in phases
 * counted by `session.op`: each phase makes one kind of edit, and every edited form goes through
 * SpUserDictTryCandidate, which adds a suggestion for each usable homograph. A dictionary that is
 * absent or holds no words simply gives no homographs.
 */
#include "spell/user/user_words.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "spell/accents.h"
#include "spell/affix/clitic_accept.h"
#include "spell/characters.h"

namespace qx::spell {
namespace {

constexpr size_t kMinLengthToCorrect = 2;

// One byte is one letter here, as the edits index and replace single bytes. Capitals are left out
// because a suggestion takes them from the homograph that was found.
constexpr std::string_view UserDictAlphabet =
    "abcdefghijklmnopqrstuvwxyz"
    "\xDF\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"
    "'-.";

bool HasWords(const std::optional<UserDictRecord>& record) {
  return record && record->EntryCount > 0;
}

std::vector<UserHomograph> HomographsIn(const std::optional<UserDictRecord>& record,
                                        std::string_view word, const Session& session) {
  if (!HasWords(record)) return {};
  return SpUserDictLookup(*record, word, static_cast<uint8_t>(session.languageId)).homographs;
}

// Excluded homographs are passed over, so a form stored as wrong is not suggested on its own
// account.
bool SpUserDictTryCandidate(const std::string& candidate, Session& session) {
  bool known = false;
  for (const std::optional<UserDictRecord>& record : session.userDicts) {
    for (const UserHomograph& homograph : HomographsIn(record, candidate, session)) {
      if (homograph.excluded) continue;
      // A refusal drops the rest of this dictionary's homographs, but the next dictionary is still
      // asked.
      if (!SpCliticAccept(candidate, session)) break;
      std::string suggestion = candidate;
      SpApplyCase(suggestion, homograph.capitals, session.match.capitals.kind);
      session.suggestions.SpAddSuggestion(suggestion);
      known = true;
    }
  }
  return known;
}

// Tries the words that are one edit of a phase away from a word.
class SingleEdits {
 public:
  explicit SingleEdits(Session& session) : session_(session) {}

  bool found_any() const { return found_any_; }

  // Any other `phase` does nothing, so the loop in SpUserDictSuggest can start below the user
  // phases and just count through them.
  void TryPhase(int phase, const std::string& word) {
    if (phase == SP_OP_USER_TRANSPOSE) Transpose(word);
    if (phase == SP_OP_USER_DELETE) Delete(word);
    if (phase == SP_OP_USER_INSERT) PutLetters(word, 0);
    if (phase == SP_OP_USER_SUBSTITUTE) PutLetters(word, 1);
  }

 private:
  void Try(const std::string& candidate) {
    if (SpUserDictTryCandidate(candidate, session_)) found_any_ = true;
  }

  void Transpose(const std::string& word) {
    for (size_t i = 1; i < word.size(); ++i) {
      // Swapping two equal letters would give back the word itself.
      if (word[i - 1] == word[i]) continue;
      std::string candidate = word;
      std::swap(candidate[i - 1], candidate[i]);
      Try(candidate);
    }
  }

  void Delete(const std::string& word) {
    for (size_t i = 0; i < word.size(); ++i) Try(std::string(word).erase(i, 1));
  }

  // Puts each letter in the place of `replaced` letters, from the end of the word to its start.
  void PutLetters(const std::string& word, size_t replaced) {
    // With 0 letters replaced, `i` starts at word.size(), so a letter can also be appended; with 1
    // it starts at the last letter. For "cat" that is 3 to 0, or 2 to 0.
    for (size_t i = word.size() + 1 - replaced; i-- > 0;) {
      std::string candidate = std::string(word).replace(i, replaced, 1, ' ');
      for (const char letter : UserDictAlphabet) {
        candidate[i] = letter;
        // For a substitution this skips the word itself. For an insertion it skips a double: 'a'
        // put before the 'a' of "cat" gives "caat", which 'a' put before the 't' has given
        // already.
        if (letter != CharAt(word, i)) Try(candidate);
      }
    }
  }

  Session& session_;
  bool found_any_ = false;
};

}  // namespace

UserMatch SpUserDictsVerify(std::string_view word, Capitals written, const Session& session) {
  UserMatch best;
  for (const std::optional<UserDictRecord>& record : session.userDicts) {
    for (const UserHomograph& homograph : HomographsIn(record, word, session)) {
      const UserMatch match = {homograph.excluded ? UserVerdict::kExcluded : UserVerdict::kFound,
                               homograph.capitals, homograph.marks};
      // Exact capitals decide at once, even for an exclusion. An excluded homograph in other
      // capitals has no say.
      if (homograph.capitals == written) return match;
      // On equal classes the later homograph wins.
      if (!homograph.excluded && homograph.capitals.kind >= best.capitals.kind) best = match;
    }
    // In German a lower-case hit ends the search here, before a capitalised homograph in the next
    // dictionary could replace it.
    const bool in_lower_case = best.verdict == UserVerdict::kFound && !best.capitals.any();
    if (in_lower_case && session.Speaks(Language::kGerman)) break;
  }
  return best;
}

SpEngineCode SpUserDictsCheck(std::string_view word, Session& session) {
  // Most sessions never add a word, and this is asked for every word.
  if (std::ranges::none_of(session.userDicts, HasWords)) return SP_ENG_NOT_FOUND;
  const UserMatch found = SpUserDictsVerify(word, session.match.capitals, session);
  // An exclusion also returns SP_ENG_NOT_FOUND, so callers must read this flag to tell it from an
  // unknown word. SpLookupWord does so before it turns to the main dictionary.
  session.wordFlags.SetIf(found.verdict == UserVerdict::kExcluded, SP_WORD_EXCLUDED);
  if (found.verdict != UserVerdict::kFound) return SP_ENG_NOT_FOUND;

  session.match.homographs.SetOnly({found.capitals, {}});
  session.match.route.Set(Route::kUserDictionary);
  session.lookupFlags.Set(SP_LOOKUP_USER_WORD);
  session.splitMaskA = found.marks;
  return SP_ENG_FOUND;
}

SpEngineCode SpUserDictSuggest(Session& session) {
  if ((!session.userDicts[0] && !session.userDicts[1]) ||
      session.word.size() < kMinLengthToCorrect) {
    return SP_ENG_NOT_FOUND;
  }
  // No edit of the word is found in dictionaries without words, so every phase passes at once.
  if (std::ranges::none_of(session.userDicts, HasWords)) {
    // The maximum keeps an `op` that is already further on from being set back.
    session.op = std::max<int>(session.op, SP_OP_USER_END + 1);
    return SP_ENG_NOT_FOUND;
  }
  std::optional<std::string> accented;
  if (session.Speaks(Language::kFrench) && session.match.capitals.any()) {
    accented = WithUsualInitialAccent(session.word);
  }
  for (; session.op <= SP_OP_USER_END; ++session.op) {
    SingleEdits edits(session);
    edits.TryPhase(session.op, session.word);
    if (accented) edits.TryPhase(session.op, *accented);
    // `op` stays at the phase that found something, so it must be moved on before the next call,
    // or the same phase runs again.
    if (edits.found_any()) return SP_ENG_FOUND;
  }
  return SP_ENG_NOT_FOUND;
}

}  // namespace qx::spell
