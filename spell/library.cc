/*
 * Stands between the host's calls and two back ends: the own engine behind SpDispatch, and an
 * external program that is tried when the engine cannot open its dictionary. Open makes a session
 * and ties it to the caller's block, and later calls borrow it by its handle. Verify leaves its
 * findings in the session and in quick_corrections_, where Correct picks them up, so Correct
 * belongs after the Verify of the same word. The engine works in the internal character set, so
 * words are mapped on the way in and out.
 */
#include "spell/library.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "spell/characters.h"
#include "spell/dispatch.h"
#include "spell/languages.h"
#include "spell/verify/prepare.h"

namespace qx::spell {
namespace {

constexpr int32_t kUserDictSize = 2048;
constexpr int32_t kUserDictGrowStep = 512;
constexpr int kEveryLanguage = 0;

std::string Inward(std::string_view text) { return SpMapCharset(text, MapDirection::kInward); }

bool IsWord(std::string_view text) { return !text.empty() && text.size() <= kMaxWordLength; }

// Whether no byte has its high bit, looked at eight bytes at a time.
bool IsAsciiText(std::string_view text) {
  constexpr uint64_t kHighBits = 0x8080808080808080;
  uint64_t seen = 0;
  size_t i = 0;
  for (uint64_t bytes = 0; i + sizeof bytes <= text.size(); i += sizeof bytes) {
    // memcpy can read eight bytes from an address of any alignment, which a cast pointer may not.
    std::memcpy(&bytes, text.data() + i, sizeof bytes);
    seen |= bytes;
  }
  // The last 0 to 7 bytes go into the lowest byte of `seen`, whose high bit is tested too. Of 11
  // bytes, 8 are read above and 3 here.
  for (; i < text.size(); ++i) seen |= Byte(text[i]);
  return (seen & kHighBits) == 0;
}

bool Run(UserDictOperation operation, UserDictRecord& record, std::string_view word = {}) {
  record.Op = operation;
  return SpUserDictOp(word, kEveryLanguage, record) == UserDictResult::kSuccess;
}

UserDictRecord NewUserDict(std::string_view name) {
  UserDictRecord record = {
      .Size = kUserDictSize, .GrowStep = kUserDictGrowStep, .Name = std::string(name)};
  Run(UD_OP_CREATE, record);
  return record;
}

void Prepare(int op, const LanguageRow& language, Session& session) {
  session.op = op;
  session.languageId = language.id;
  session.dialect = language.dialect;
}

// The part of the caller's word that a verdict is about.
void ReportCheckedPart(std::string_view word, const Session& session, Verdict& verdict) {
  const Trimmed trimmed = session.written_trim ? *session.written_trim : SpTrimPunctuation(word);
  verdict.start = trimmed.start;
  verdict.length = trimmed.length();
  // Moving the start back by one needs a longer length to keep the end in place: start 1 and
  // length 4 become 0 and 5. If the word extends at its end as well, the length becomes 6.
  if (session.wordFlags.Has(SP_WORD_EXTENDS_AT_START) && verdict.start > 0) {
    --verdict.start;
    ++verdict.length;
  }
  if (session.wordFlags.Has(SP_WORD_EXTENDS_AT_END)) ++verdict.length;
}

// Nothing and an empty list mean different things to Correct: with nothing it asks the engine,
// while an empty list ends the matter with an empty delivery.
std::optional<std::vector<std::string>> QuickCorrections(const Session& session) {
  const Suggestions& suggestions = session.suggestions;
  const std::string first(suggestions.correction());
  std::vector<std::string> corrections;
  if (session.lookupFlags.Has(SP_LOOKUP_TWO_WORDS)) {
    corrections.push_back(first);
    if (suggestions.size() > 1) corrections.emplace_back(suggestions[1]);
  } else if (session.wordFlags.HasAny(SP_WORD_PREFIX_DISAGREES, SP_WORD_SUFFIX_DISAGREES)) {
    return std::nullopt;
  } else {
    // The correction covers the middle of the word alone, so the prefix and suffix are put back
    // around it. The two-word case above takes the suggestions as they are.
    corrections.push_back(session.prefix + first + session.suffix);
  }
  // Putting the affixes back can make a word longer than kMaxWordLength, and such a correction is
  // dropped.
  std::erase_if(corrections, [](const std::string& text) { return !IsWord(text); });
  return corrections;
}

Delivery DeliverQuickly(std::vector<std::string> corrections) {
  if (corrections.empty()) return {};
  for (std::string& correction : corrections) correction = SpMapOut(correction);
  return {SP_CORRECT_LIST, std::move(corrections)};
}

Delivery Deliver(const Suggestions& suggestions) {
  const size_t count = std::min<size_t>(suggestions.size(), SP_MAX_DELIVERED);
  // With more than SP_MAX_DELIVERED suggestions, the first ones are delivered and the code says
  // that the list was cut.
  Delivery delivery = {count < suggestions.size() ? SP_CORRECT_TRUNCATED : SP_CORRECT_LIST};
  for (size_t rank = 0; rank < count; ++rank) {
    delivery.suggestions.push_back(SpMapOut(suggestions[rank]));
  }
  return delivery;
}

}  // namespace

bool Library::Open(SpSessionHandle handle, const SessionSettings& settings) {
  skip_list_ = {};
  options_ = settings.options;
  no_verify_yet_ = false;

  IcBuffer* block = LockSessionBlock(handle);
  const LanguageRow* language = FindLanguage(settings.language);
  if (block == nullptr || language == nullptr) return false;
  auto session = std::make_unique<Session>();
  session->dictPath = DictionaryPath(settings.directory, *language);
  // A path as long as the array would leave no room for its terminating null. The test comes
  // before the block is touched, so a path that is refused here leaves the block as it was.
  if (session->dictPath.size() >= sizeof(block->dictPath)) return false;

  Prepare(SP_OP_OPEN, *language, *session);
  session->trimPunctuation = 1;
  const bool opened = SpDispatch("", *session) == SP_ENG_DONE;
  *block = {};
  CopyText(session->dictPath, block->dictPath);
  session->CopyOut(*block);
  // The external program is started only when the engine failed to open, and Open fails only if
  // both do.
  if (!opened && !external_.Open(settings.language)) return false;

  session->is_external = !opened;
  if (opened && !HasOption(SP_OPTION_NO_USER_DICT)) {
    session->userDicts[0] = NewUserDict(settings.user_dict_name);
  }
  if (opened && settings.second_user_dict) {
    session->userDicts[1] = NewUserDict(settings.user_dict_name);
  }
  if (!sessions_.Add(std::move(session), *block)) return false;
  // SkipAll and ReplaceAll get no handle, so they go by the back end of the session opened last.
  // For an external session, no_verify_yet_ makes AddUserWord refuse until Verify has been called.
  last_opened_external_ = no_verify_yet_ = !opened;
  return true;
}

bool Library::Close(SpSessionHandle handle, int language) {
  skip_list_ = {};

  const LanguageRow* row = FindLanguage(language);
  if (const BorrowedSession session(handle, sessions_); session && row != nullptr) {
    if (session->is_external) external_.Terminate();
    // The row comes from the caller's language, not from the session. The engine's answer is not
    // looked at, so the session is removed either way.
    Prepare(SP_OP_CLOSE, *row, *session);
    SpDispatch("", *session);
  } else {
    return false;
  }
  // The borrowed session's scope ends with the if statement, so the borrow is over before the
  // session is removed.
  sessions_.Remove(*LockSessionBlock(handle));
  return true;
}

Verdict Library::Verify(SpSessionHandle handle, std::string_view word) {
  // This comes before any return, because Correct looks here first, even for an external session,
  // and would otherwise deliver the corrections of an earlier word.
  quick_corrections_.reset();
  no_verify_yet_ = false;
  // Every road returns this one, so that it is made where the caller keeps it.
  Verdict verdict;
  const BorrowedSession session(handle, sessions_);
  if (!session) return verdict;
  if (session->is_external) {
    verdict = external_.Verify(word);
    return verdict;
  }

  // Bytes below 0x80 map to themselves, so an ASCII word goes in as it is. The exports pass on no
  // more of another than it takes to see that it is too long, and the engine refuses a longer one
  // on its length alone, so its first bytes can stand for it.
  char buffer[SP_WORD_BYTES];
  const std::string_view internal =
      IsAsciiText(word) ? word : SpMapCharset(word, MapDirection::kInward, buffer);
  session->op = SP_OP_VERIFY;
  const SpEngineCode code = SpDispatch(internal, *session);
  if (code == SP_ENG_ERROR) return verdict;
  // An empty word still passes through the engine, but it is wrong whatever the engine answers,
  // and no checked part is reported.
  if (word.empty()) {
    verdict.code = SP_VERIFY_WRONG;
    return verdict;
  }

  // This has to come before JudgeRefused, which cuts the word to `start` and `length` to look it
  // up in the skip list.
  ReportCheckedPart(internal, *session, verdict);
  if (code == SP_ENG_ACCEPTED) {
    verdict.code = SP_VERIFY_OK;
  } else if (code == SP_ENG_FOUND) {
    verdict.code = JudgeFound(*session);
  } else {
    // Other refusals leave quick_corrections_ unset, which sends Correct to the engine.
    if (code == SP_ENG_CORRECTED) quick_corrections_ = QuickCorrections(*session);
    JudgeRefused(internal, *session, verdict);
  }
  return verdict;
}

int16_t Library::JudgeFound(const Session& session) const {
  // Under this option a user word is judged by its capitals alone: they must equal those of the
  // first homograph. A repeated word is then not reported as such.
  if (session.lookupFlags.Has(SP_LOOKUP_USER_WORD) && HasOption(SP_OPTION_STRICT_USER_CAPITALS)) {
    const MatchRecord& match = session.match;
    return match.capitals.mask == match.homographs[0].capitals.mask ? SP_VERIFY_OK
                                                                    : SP_VERIFY_WRONG;
  }
  return session.wordFlags.Has(SP_WORD_REPEATED) ? SP_VERIFY_REPEATED : SP_VERIFY_OK;
}

void Library::JudgeRefused(std::string_view word, const Session& session, Verdict& verdict) const {
  // The order of the tests below is their precedence. A repeated word is reported even if the host
  // chose to skip it, and a slash comes before a dash.
  const bool reports_separators = HasOption(SP_OPTION_REPORT_SEPARATORS);
  const SkipList::Entry* listed = skip_list_.SpSkipFind(word.substr(verdict.start, verdict.length));
  if (session.wordFlags.Has(SP_WORD_REPEATED)) {
    verdict.code = SP_VERIFY_REPEATED;
  } else if (session.lookupFlags.Has(SP_LOOKUP_HYPHEN_PARTS)) {
    verdict.code = SP_VERIFY_OK;
  } else if (reports_separators && !session.slashMask.empty()) {
    verdict.code = SP_VERIFY_SLASH;
  } else if (reports_separators && !session.dashMask.empty()) {
    verdict.code = SP_VERIFY_DASH;
  } else if (listed == nullptr) {
    verdict.code = SP_VERIFY_WRONG;
  } else {
    // An entry with an empty replacement still counts as a replacement; one without any is a plain
    // skip.
    verdict.code = listed->replacement ? SP_VERIFY_REPLACE : SP_VERIFY_SKIPPED;
    verdict.replacement = listed->replacement.value_or("");
  }
}

Delivery Library::Correct(SpSessionHandle handle, std::string_view word, int mode) {
  const BorrowedSession session(handle, sessions_);
  if (!session) return {};
  // This leaves an empty list behind rather than nothing, so a second call ends here with an empty
  // delivery and does not start the engine.
  if (quick_corrections_) return DeliverQuickly(std::exchange(*quick_corrections_, {}));
  if (session->is_external) {
    // Delivering takes the own road, on a suggestion list that this back end never fills.
    return mode == SP_MODE_DELIVER ? Deliver(session->suggestions) : external_.Correct();
  }

  // Raises the operation to the preparing phase but never lowers it, so a repeated call goes on
  // from the phase already reached.
  session->op = std::max<int>(session->op, SP_OP_PREPARE_CORRECTION);
  const SpEngineCode code = SpDispatch(Inward(word), *session);

  // A word that has nothing to look up never gets past the first phase, so the host must not be
  // told to call again.
  const bool stuck = session->op == SP_OP_PREPARE_CORRECTION;
  if (code == SP_ENG_NOT_FOUND || code == SP_ENG_ERROR || stuck) return {};
  if (code == SP_ENG_NO_NEW || mode == SP_MODE_DELIVER) return Deliver(session->suggestions);
  // Until the engine has nothing new, a host that did not ask for delivery gets just the number of
  // suggestions so far.
  return {static_cast<int16_t>(session->suggestions.size())};
}

void Library::ClearPreviousWord(SpSessionHandle handle) {
  IcBuffer* block = LockSessionBlock(handle);
  const Session* session = block != nullptr ? sessions_.Find(*block) : nullptr;
  if (session == nullptr) return;
  // The word is cleared in the caller's block itself. The session is looked up only to know that
  // the block has one, and which back end serves it.
  CopyText("", block->prevWord);
  if (session->is_external) external_.ClearPreviousWord();
}

// The result points into the session, so it must not be used once the borrow has ended. Null
// stands for a failed borrow, a number out of range, a dictionary ruled out by the options and one
// that was not made.
UserDictRecord* Library::UserDict(const BorrowedSession& session, int number) const {
  if (!session || number < 0 || number >= std::ssize(session->userDicts)) return nullptr;
  if (number == 0 && HasOption(SP_OPTION_NO_USER_DICT)) return nullptr;
  std::optional<UserDictRecord>& record = session->userDicts[number];
  return record ? &*record : nullptr;
}

bool Library::AddUserWord(SpSessionHandle handle, std::string_view word, int user_dict) {
  const BorrowedSession session(handle, sessions_);
  if (!session || no_verify_yet_) return false;
  if (session->is_external) {
    // The program keeps one user dictionary, so the number only matters where it names none.
    const bool refused = user_dict == 0 && HasOption(SP_OPTION_NO_USER_DICT);
    // The external program gets the word in the host's characters; the own dictionary below takes
    // it mapped inward.
    return !refused && IsWord(word) && external_.AddUserWord(word);
  }
  UserDictRecord* record = UserDict(session, user_dict);
  return record != nullptr && Run(UD_OP_ADD, *record, Inward(word));
}

bool Library::StartListing(SpSessionHandle handle) {
  const BorrowedSession session(handle, sessions_);
  UserDictRecord* record = UserDict(session, 0);
  if (record == nullptr) return false;

  // A dictionary refuses additions while it is listed, so the words are taken aside at once, from a
  // copy that need not be returned to service.
  UserDictRecord listed = *record;
  listed.ListOrder = kListSorted;
  // NextListedWord takes words from the back of the list, so they are gathered backward: "c", "b",
  // "a" are stored and "a" comes out first.
  listed.ListDirection = kListBackward;
  listed.ListLimit = static_cast<int>(listed.EntryCount);
  if (!Run(UD_OP_START_LISTING, listed)) return false;
  // The old listing is dropped only once the new one has started, so a failed start leaves it in
  // place.
  session->listing.clear();
  while (Run(UD_OP_NEXT_WORD, listed)) session->listing.push_back(listed.ListedWord);
  return true;
}

std::optional<std::string> Library::NextListedWord(SpSessionHandle handle) {
  const BorrowedSession session(handle, sessions_);
  // UserDict also gives null when the session could not be borrowed, so it must be asked before
  // the listing is touched.
  if (UserDict(session, 0) == nullptr || session->listing.empty()) return std::nullopt;
  std::string word = SpMapCharset(session->listing.back(), MapDirection::kOutward);
  session->listing.pop_back();
  return word;
}

bool Library::SkipAll(std::string_view word) {
  if (!IsWord(word)) return false;
  return last_opened_external_ ? external_.SkipAll(word) : skip_list_.Skip(Inward(word));
}

bool Library::ReplaceAll(std::string_view word, std::string_view replacement) {
  // Unlike the word, the replacement may be empty, which lets the host have a word removed.
  if (!IsWord(word) || replacement.size() > kMaxWordLength) return false;
  // The word is mapped because JudgeRefused looks it up in its internal form. The replacement is
  // passed as the host gave it, and JudgeRefused hands it back without mapping.
  return last_opened_external_ ? external_.ReplaceAll(word, replacement)
                               : skip_list_.Replace(Inward(word), replacement);
}

std::vector<uint8_t> AvailableLanguages(std::string_view directory) {
  const std::string lex_directory = LexDirectory();
  std::vector<uint8_t> own;
  std::vector<uint8_t> external;
  // Index 0 is left out; its dictionary is the same file as that of index 1.
  for (uint8_t index = 1; index < SP_LANGUAGE_COUNT; ++index) {
    const LanguageRow& language = LanguageTable[index];
    if (CanBeRead(DictionaryPath(directory, language))) {
      // A language with an own dictionary is not looked for in the external program, so no index
      // is listed twice.
      own.push_back(index);
    } else if (!language.external_code.empty() && CanBeRead(MainLexPath(lex_directory, language))) {
      external.push_back(index);
    }
  }
  // The own languages come first and the external ones after them, each group in the order of the
  // index.
  own.insert(own.end(), external.begin(), external.end());
  return own;
}

}  // namespace qx::spell
