// Forcing text to one case or pitch, or to letters without accents.

#include <algorithm>

#include "langsvc/encoding.h"
#include "langsvc/fetch.h"
#include "langsvc/output.h"
#include "langsvc/table.h"
#include "platform/ascii.h"

namespace qx::langsvc {
namespace {

struct ForceStep {
  uint16_t flag;
  TableClass table_class;
};

// In the order in which they are applied, each to the result of the one before.
constexpr ForceStep kSteps[] = {
    {FORCE_UNICODE_11, TABLE_UNICODE_11},    {FORCE_UNICODE_12, TABLE_UNICODE_12},
    {FORCE_HALF_PITCH, TABLE_TO_HALF_PITCH}, {FORCE_UPPER, TABLE_TO_UPPER},
    {FORCE_LOWER, TABLE_TO_LOWER},           {FORCE_STRIP_ACCENTS, TABLE_STRIP_ACCENTS},
    {FORCE_FULL_PITCH, TABLE_TO_FULL_PITCH},
};

constexpr uint16_t kUnicodeFlags = FORCE_UNICODE_11 | FORCE_UNICODE_12;
constexpr uint16_t kPitchFlags = FORCE_FULL_PITCH | FORCE_HALF_PITCH;
constexpr uint16_t kCaseFlags = FORCE_LOWER | FORCE_UPPER;
constexpr uint16_t kAllFlags = kUnicodeFlags | kPitchFlags | kCaseFlags | FORCE_STRIP_ACCENTS;

// Accepts at most one flag of each pair, and needs at least one flag in all. The Unicode steps
// require CHARSET_UNICODE itself, so the other charsets that IsUnicode accepts are refused.
bool AreForceFlags(uint16_t flags, const InfoRecord& record) {
  for (const uint16_t opposites : {kUnicodeFlags, kPitchFlags, kCaseFlags}) {
    if ((flags & opposites) == opposites) return false;
  }
  return (flags & kAllFlags) && (!(flags & kUnicodeFlags) || record.charset == CHARSET_UNICODE);
}

// A table made for LMBCS maps LMBCS characters, and has nothing to say about Unicode units.
bool Serves(const T3Table* table, const InfoRecord& record) {
  return IsUsable(table) && !(IsUnicode(record.charset) && IsLmbcs(TableHeader(table).charset()));
}

// Looks only at the steps asked for, and before any character is forced. FORCE_UPPER without its
// table thus fails even for a text such as "abc", whose capitals need no lookup.
bool HasTablesFor(uint16_t flags, const InfoRecord& record) {
  return std::ranges::all_of(kSteps, [&](const ForceStep& step) {
    return !(flags & step.flag) || Serves(TableOf(record, step.table_class), record);
  });
}

char ForceAsciiCase(char c, uint16_t flags) {
  if (flags & FORCE_UPPER) return AsciiUpper(c);
  return flags & FORCE_LOWER ? AsciiLower(c) : c;
}

std::optional<ShortText> Fetch(Cursor& text, const ForceStep& step) {
  // The two pitch functions judge a character by its LMBCS group and lead bytes, which 16-bit
  // units do not have, so wide text goes straight to the table.
  if (!text.wide() && step.flag == FORCE_HALF_PITCH) return ClsFetchHalfPitch(text);
  if (!text.wide() && step.flag == FORCE_FULL_PITCH) return ClsFetchFullPitch(text);
  return FetchMapped(text, step.table_class);
}

// An earlier step may have made two characters of one.
std::optional<ShortText> ApplyToAll(const ShortText& characters, const ForceStep& step,
                                    const InfoRecord& record) {
  Cursor text(characters.view(), record);
  text.UseUnitsForUnicode();
  ShortText result;
  while (!text.AtEnd()) {
    const std::optional<ShortText> next = Fetch(text, step);
    if (!next || !result.Append(next->view())) return std::nullopt;
  }
  return result;
}

// Takes one character. Gives nothing when a table fails.
std::optional<ShortText> ForceCharacter(Cursor& text, uint16_t flags) {
  std::optional<ShortText> result;
  if (text.AtAscii()) {
    const char cased = ForceAsciiCase(text.Take().front(), flags);
    result = ShortText({&cased, 1});
    // ASCII has its case by now and is already half pitch without accents, so only full pitch is
    // left to do: 'a' with FORCE_UPPER and FORCE_FULL_PITCH becomes 'A' above and then goes
    // through TABLE_TO_FULL_PITCH.
    flags &= FORCE_FULL_PITCH;
  }
  for (const ForceStep& step : kSteps) {
    if (!(flags & step.flag)) continue;
    // An empty result means that no step has run yet. The first one takes the character from the
    // text, and later ones work on what it gave.
    result = result ? ApplyToAll(*result, step, text.record()) : Fetch(text, step);
    // Without this, the next step would find the result empty and take another character from the
    // text.
    if (!result) break;
  }
  return result;
}

TxsStatus Force(std::optional<Cursor> text, char* buffer, uint16_t* size, uint16_t flags) {
  if (text) text->UseUnitsForUnicode();
  auto output = Output::Like(text, buffer, size);
  if (!output || !AreForceFlags(flags, text->record())) return TXS_ERR_BAD_ARGUMENT;
  if (!HasTablesFor(flags, text->record())) return TXS_ERR_TABLE_MISSING;

  while (!text->AtEnd()) {
    // Runs of ASCII need only a change of case and pass the tables by, unless full pitch is
    // wanted. Wide text gives no runs, so there ForceCharacter does all the work.
    const std::string_view ascii = flags & FORCE_FULL_PITCH ? "" : text->TakeAscii();
    for (const char c : ascii) output->Write(ForceAsciiCase(c, flags));
    // The run may have reached the end of the text, where ForceCharacter must not be called.
    if (!ascii.empty()) continue;

    const std::optional<ShortText> forced = ForceCharacter(*text, flags);
    if (!forced) return TXS_ERR_TABLE_MISSING;
    output->WriteWhole(forced->view());
  }
  return output->Finish();
}

}  // namespace

extern "C" {

TxsStatus TXS_STRING_FORCE(const char* input, TxsCount count, char* output, uint16_t* size,
                           uint16_t flags, InfoHandle handle) {
  return Force(Cursor::Characters(input, count, handle), output, size, flags);
}

TxsStatus TXS_B_STRING_FORCE(const char* input, TxsCount byte_count, char* output, uint16_t* size,
                             uint16_t flags, InfoHandle handle) {
  return Force(Cursor::Bytes(input, byte_count, handle), output, size, flags);
}

TxsStatus TXS_GET_FORCED(const char** cursor, TxsCount count, char* byte, uint16_t flags,
                         InfoHandle handle) {
  const auto text = Cursor::Characters(TextAt(cursor), count, handle);
  if (!text || !byte || !AreForceFlags(flags, text->record())) return TXS_ERR_BAD_ARGUMENT;
  *byte = '\0';
  if (text->AtEnd()) return text->terminated() ? TXS_OK : TXS_END_OF_STRING;

  const std::string_view character = text->Peek();
  char forced[2 * TXS_MAX_CHARACTER_SIZE + 1] = {ForceAsciiCase(character.front(), flags)};
  // ASCII with a lone case flag is already answered by the initializer above, and so needs no
  // table, unlike in TXS_STRING_FORCE.
  if (!text->AtAscii() || (flags != FORCE_LOWER && flags != FORCE_UPPER)) {
    uint16_t size = sizeof(forced);
    const TxsStatus status = Force(Cursor(character, text->record()), forced, &size, flags);
    // A result longer than one byte, or one that is a group byte, leaves *byte zero and the cursor
    // in place, though the status is still TXS_OK.
    if (status != TXS_OK || size != 1 || IsGroupByte(forced[0])) return status;
  }
  *byte = forced[0];
  *cursor += character.size();
  return TXS_OK;
}

}  // extern "C"
}  // namespace qx::langsvc
