// The translator's text services: its one road to LANGSVC.
//
// Every text inside the translator is LMBCS, read in the group of the current worksheet, and holds
// no zero byte. A "character" is a view of its one to three bytes. All of this needs a
// LanguageSession. A failure is logged, and the caller goes on with what could be done.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quarrix/langsvc.h"

namespace qx::translator {

class Reporter;

// The most bytes of a message, a log line or a model's token, with its terminator.
inline constexpr size_t kTextBufferSize = 1536;

// Keeps LANGSVC started, and logs its failures through `reporter`. There is one at a time.
class LanguageSession {
 public:
  explicit LanguageSession(Reporter& reporter);
  LanguageSession(const LanguageSession&) = delete;
  LanguageSession& operator=(const LanguageSession&) = delete;
  ~LanguageSession();

  bool ok() const { return status_ == TXS_OK; }

 private:
  TxsStatus status_;
};

// From now on bytes from 0x80 belong to `group`.
TxsStatus XlSetWorksheetGroup(OptimizationGroup group);

// Logs an error status as its message, and gives the status back.
TxsStatus XlReportLanguageError(TxsStatus status);

// The record to pass to a LANGSVC call that has no wrapper here.
InfoHandle LmbcsInfo();

// ---- Converting. A result is cut to fit kTextBufferSize. ----

std::string XlAnsiToLmbcs(std::string_view ansi);
std::string XlLmbcsToAnsi(std::string_view text);

// A DOS path or file name, for a log line.
std::string XlPathToLmbcs(std::string_view path);

// ---- Walking. Each gives an empty view for an empty text. ----

std::string_view FirstCharacter(std::string_view text);
std::string_view LastCharacter(std::string_view text);

// Removes the first character from `text` and gives it.
std::string_view TakeCharacter(std::string_view& text);

// The first `count` characters, or all there are.
std::string_view FirstCharacters(std::string_view text, size_t count);

// As many whole characters as fit in `max_bytes`.
std::string_view CutToFit(std::string_view text, size_t max_bytes);

size_t CountCharacters(std::string_view text);

// ---- Classifying the first character of a text. All are false for an empty one. ----

bool XlIsMultiByte(std::string_view text);
bool XlIsDigit(std::string_view text);
bool XlIsSpace(std::string_view text);

// ---- Forcing. On failure the text comes back as it is. ----

// `flags` are LANGSVC's FORCE_ bits.
std::string XlForce(std::string_view text, uint16_t flags);

inline std::string XlFoldString(std::string_view text) {
  return XlForce(text, FORCE_HALF_PITCH | FORCE_LOWER);
}

// A single-byte character in lower case.
char XlLowerChar(char character);

// ---- Comparing and searching. An order is negative, 0 or positive. ----

// The collated order, in which case counts.
int XlCompare(std::string_view a, std::string_view b);

// The collated order of two range names, in which case does not count.
int XlCompareNames(std::string_view a, std::string_view b);

// Whether the two are equal but for case and pitch.
bool XlSameText(std::string_view a, std::string_view b);

// The offset in bytes of the first exact occurrence of `pattern` that begins a character.
std::optional<size_t> XlFindText(std::string_view text, std::string_view pattern);

}  // namespace qx::translator
