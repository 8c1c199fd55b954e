/*
 * Wraps LANGSVC calls around one process-wide `language` record, which a LanguageSession fills and
 * clears. XlSetWorksheetGroup changes how bytes from 0x80 are read, so it has to run before a
 * worksheet's texts are walked or compared. The walking functions all step by FirstCharacter.
 * Failed statuses go to XlReportLanguageError, which logs through the Reporter, and the Reporter
 * converts its text back through here.
 */
#include "translator/base/text.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/ascii.h"
#include "platform/code_page.h"
#include "translator/base/messages.h"
#include "translator/base/reporter.h"

namespace qx::translator {
namespace {

// Statuses below this one only inform.
constexpr TxsStatus kFirstErrorStatus = TXS_ERR_TRUNCATED;

// Group bytes are the bytes below the blank.
constexpr OptimizationGroup kLastGroup = 0x1F;

// LANGSVC's predefined records belong to the process, and so does this.
struct Language {
  Reporter* reporter = nullptr;
  InfoHandle lmbcs = nullptr;
  InfoHandle ansi = nullptr;
  CharsetId ansi_charset = CHARSET_NONE;
  OptimizationGroup group = 0;
  bool reporting = false;  // A failure is being logged, which itself takes a conversion.
} language;

TxsStatus XlInitLanguage(Reporter& reporter) {
  CLSINIT();
  // The reporter and both handles are stored before the first call that can fail, because logging
  // that failure already needs them.
  language = {.reporter = &reporter,
              .lmbcs = CLSGETPINFO(CLS_INFO_LMBCS),
              .ansi = CLSGETPINFO(CLS_INFO_ANSI)};
  return XlReportLanguageError(
      TXS_GET_INFO_CHARSET(language.ansi, &language.ansi_charset, &language.group));
}

Message MessageFor(TxsStatus status) {
  switch (status) {
    case TXS_ERR_TRUNCATED:
      return Message::kBufferTooSmall;
    case TXS_ERR_TABLE_MISSING:
      return Message::kInvalidTranslationTable;
    case TXS_ERR_BAD_ARGUMENT:
      return Message::kInvalidTranslationData;
    default:
      return Message::kLanguageInitFailed;
  }
}

// Logs an error as a side effect, so a status passed here must not be reported a second time.
bool Succeeded(TxsStatus status) { return XlReportLanguageError(status) < kFirstErrorStatus; }

// TXS_TERMINATED as a count means "read up to the zero byte", so a real length stops one below it.
// Bytes of a longer text beyond that go unseen.
TxsCount ByteCount(std::string_view text) {
  return static_cast<TxsCount>(std::min<size_t>(text.size(), TXS_TERMINATED - 1));
}

std::string Convert(std::string_view text, InfoHandle from, InfoHandle to) {
  std::array<char, kTextBufferSize> converted = {};
  uint16_t size = converted.size();
  const TxsStatus status = TXS_XLATE_STRING(std::string(text).c_str(), TXS_TERMINATED, from,
                                            converted.data(), &size, XLATE_TERMINATE, to, nullptr);
  // A truncated result is logged but still used, up to its terminator. After any other error the
  // bytes come back unconverted, cut to 1535 so that both paths keep the same limit.
  if (Succeeded(status) || status == TXS_ERR_TRUNCATED) return converted.data();
  return std::string(text.substr(0, kTextBufferSize - 1));
}

bool HasProperty(std::string_view text, TxsStatus (*predicate)(const char*, InfoHandle)) {
  if (text.empty()) return false;
  // The predicates take a terminated string, so the one character is copied out of the view.
  const std::string character(FirstCharacter(text));
  // Only TXS_OK means yes. An informational status and an error both give false.
  return XlReportLanguageError(predicate(character.c_str(), language.lmbcs)) == TXS_OK;
}

int Collate(std::string_view a, std::string_view b, uint16_t flags) {
  int16_t order = 0;
  const TxsStatus status =
      TXS_STRCMP_COLLATED(std::string(a).c_str(), TXS_TERMINATED, std::string(b).c_str(),
                          TXS_TERMINATED, &order, flags, language.lmbcs);
  // Without a collated order the plain byte order still gives callers a consistent sort.
  return Succeeded(status) ? order : a.compare(b);
}

std::string BytesBeyondAscii(std::string_view text) {
  std::string bytes;
  std::ranges::remove_copy_if(text, std::back_inserter(bytes), IsAscii);
  return bytes;
}

}  // namespace

LanguageSession::LanguageSession(Reporter& reporter) : status_(XlInitLanguage(reporter)) {}

// The record is emptied before LANGSVC stops, so no stale handle stays behind, and a later error
// status finds no reporter and is passed back unlogged.
LanguageSession::~LanguageSession() {
  language = {};
  CLSEXIT();
}

TxsStatus XlSetWorksheetGroup(OptimizationGroup group) {
  // Calling this for every worksheet costs nothing while the group stays the same.
  if (group == language.group) return TXS_OK;
  language.group = group;
  // Both records take the group, since a conversion reads one and writes by the other. An error in
  // the first skips the second and is the one reported.
  TxsStatus status = TXS_SET_INFO_CHARSET(language.lmbcs, CHARSET_LMBCS, group);
  if (status == TXS_OK) status = TXS_SET_INFO_CHARSET(language.ansi, language.ansi_charset, group);
  return XlReportLanguageError(status);
}

TxsStatus XlReportLanguageError(TxsStatus status) {
  if (status < kFirstErrorStatus || language.reporter == nullptr || language.reporting) {
    return status;
  }
  // Logging converts the message to ANSI, and that conversion can fail and come back here. The
  // flag makes the inner call return at once, which keeps the two from calling each other without
  // end.
  language.reporting = true;
  language.reporter->XlLogText(XlMessageText(MessageFor(status)));
  language.reporting = false;
  return status;
}

InfoHandle LmbcsInfo() { return language.lmbcs; }

std::string XlAnsiToLmbcs(std::string_view ansi) {
  return Convert(ansi, language.ansi, language.lmbcs);
}

std::string XlLmbcsToAnsi(std::string_view text) {
  return Convert(text, language.lmbcs, language.ansi);
}

std::string XlPathToLmbcs(std::string_view path) {
  // Goes from the OEM code page to ANSI first, as the LMBCS conversion starts from ANSI.
  return XlAnsiToLmbcs(platform::OemToAnsi(path));
}

std::string_view FirstCharacter(std::string_view text) {
  if (text.empty()) return text;
  const char* cursor = text.data();
  const size_t size = TXS_B_GOTO_NEXTC(&cursor, ByteCount(text), language.lmbcs);
  // At least one byte is taken even if LANGSVC reports a size of 0. The loops built on
  // TakeCharacter rely on this to come to an end.
  return text.substr(0, std::max<size_t>(size, 1));
}

std::string_view LastCharacter(std::string_view text) {
  std::string_view last;
  while (!text.empty()) last = TakeCharacter(text);
  return last;
}

std::string_view TakeCharacter(std::string_view& text) {
  const std::string_view character = FirstCharacter(text);
  text.remove_prefix(character.size());
  return character;
}

std::string_view FirstCharacters(std::string_view text, size_t count) {
  std::string_view rest = text;
  for (; count > 0 && !rest.empty(); --count) TakeCharacter(rest);
  // The length is what the walk used up. With characters of 1, 2 and 1 bytes and a count of 2, one
  // byte is left over, so 4 - 1 = 3 bytes are given.
  return text.substr(0, text.size() - rest.size());
}

std::string_view CutToFit(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  size_t size = 0;
  // Needs no test for an empty rest: the text is longer than `max_bytes`, so the sum passes the
  // limit first. With characters of 1, 2 and 2 bytes and a limit of 4, the size goes 1, 3, and 5
  // is too much, so 3 bytes are given.
  for (std::string_view rest = text;;) {
    const size_t next = size + TakeCharacter(rest).size();
    if (next > max_bytes) return text.substr(0, size);
    size = next;
  }
}

size_t CountCharacters(std::string_view text) {
  size_t count = 0;
  for (; !text.empty(); ++count) TakeCharacter(text);
  return count;
}

bool XlIsMultiByte(std::string_view text) { return FirstCharacter(text).size() > 1; }
bool XlIsDigit(std::string_view text) { return HasProperty(text, TXS_ISDIGIT); }
bool XlIsSpace(std::string_view text) { return HasProperty(text, TXS_ISSPACE); }

std::string XlForce(std::string_view text, uint16_t flags) {
  if (text.empty()) return {};
  // At worst each byte becomes a character and its voiced mark.
  std::string forced(text.size() * 2 * TXS_MAX_CHARACTER_SIZE, '\0');
  uint16_t size = ByteCount(forced);
  if (!Succeeded(TXS_B_STRING_FORCE(text.data(), ByteCount(text), forced.data(), &size, flags,
                                    language.lmbcs))) {
    return std::string(text);
  }
  // LANGSVC has put the used length in `size`, and the spare room is cut off.
  forced.resize(size);
  return forced;
}

char XlLowerChar(char character) {
  const std::string lower = XlForce({&character, 1}, FORCE_LOWER);
  // A result of more than one byte cannot be given as a char, so the character then stays as it
  // was.
  return lower.size() == 1 ? lower.front() : character;
}

int XlCompare(std::string_view a, std::string_view b) { return Collate(a, b, COLLATE_WITH_CASE); }

int XlCompareNames(std::string_view a, std::string_view b) {
  const int order = Collate(a, b, COLLATE_IGNORE_CASE);
  if (order != 0 || language.group <= kLastGroup) return order;
  // No table knows the "group" of a .WK1 file, so all its bytes from 0x80 collate as one.
  return BytesBeyondAscii(a).compare(BytesBeyondAscii(b));
}

bool XlSameText(std::string_view a, std::string_view b) {
  if (a == b) return true;
  int16_t order = 0;
  // The status is tested before `order`, which starts at 0 and would otherwise make a failed call
  // look like a match.
  return Succeeded(TXS_STRCMP_MATCHING(std::string(a).c_str(), TXS_TERMINATED,
                                       std::string(b).c_str(), TXS_TERMINATED, &order, MATCH_FOLD,
                                       language.lmbcs)) &&
         order == 0;
}

std::optional<size_t> XlFindText(std::string_view text, std::string_view pattern) {
  const std::string terminated(text);
  const char* cursor = terminated.c_str();
  const TxsStatus status = TXS_FIND_SUBSTR(&cursor, TXS_TERMINATED, std::string(pattern).c_str(),
                                           TXS_TERMINATED, language.lmbcs);
  // Any status but TXS_OK means no match, and only errors among them are logged.
  if (XlReportLanguageError(status) != TXS_OK) return std::nullopt;
  // The cursor moved within the copy, whose offsets are the same as those in `text`.
  return cursor - terminated.c_str();
}

}  // namespace qx::translator
