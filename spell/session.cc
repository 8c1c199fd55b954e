/*
 * Translates between the host's fixed-layout block and the strings, flags and masks that the
 * engine works with. CopyIn and CopyOut must treat the same fields, or a change is lost between
 * two calls; only the word length goes one way, out. The rest cuts the checked part from the
 * written word, records a correction and fills a caller's buffer.
 */
#include "spell/session.h"

#include <algorithm>
#include <cstring>

namespace qx::spell {
namespace {

static_assert(sizeof(IcBuffer) == 684, "Hosts allocate and read the block by its published layout");

PositionMask Unpack(SpPositionMask mask) { return {mask.words[0], mask.words[1]}; }
SpPositionMask Pack(PositionMask mask) { return {{mask.first_word(), mask.second_word()}}; }

// Most of the texts are empty between two words, and the others mostly as the last call left them.
template <size_t kSize>
void ReadText(const char (&field)[kSize], std::string& text) {
  if (field[0] == '\0') {
    text.clear();
    return;
  }
  // The last byte is never taken as text: eight bytes without a terminator give seven characters.
  const size_t length = strnlen(field, kSize - 1);
  if (length != text.size() || std::memcmp(field, text.data(), length) != 0) {
    text.assign(field, length);
  }
}

template <size_t kSize>
void WriteText(std::string_view text, char (&field)[kSize]) {
  const size_t length = std::min(text.size(), kSize - 1);
  // The data pointer of an empty view may be null, which memcpy does not allow even for zero
  // bytes.
  if (length != 0) std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

}  // namespace

void WorkingCopy::CopyIn(const IcBuffer& block) {
  op = block.op;
  languageId = Language{block.languageId};
  dialect = block.dialect;
  openStatus = Flags<SpOpenStatus>(block.openStatus);
  dictOptions = Flags<SpDictOption>(block.dictOptions);
  lookupFlags = Flags<SpLookupFlag>(block.lookupFlags);
  wordFlags = Flags<SpWordFlag>(block.wordFlags);
  caseFlags = Flags<SpCaseFlag>(block.caseFlags);
  lastCode = block.lastCode;
  hyphenMode = block.hyphenMode;
  trimPunctuation = block.trimPunctuation;
  splitMaskA = Unpack(block.splitMaskA);
  splitMaskB = Unpack(block.splitMaskB);
  hyphenChar = block.hyphenChar;
  ReadText(block.word, word);
  ReadText(block.altWord, altWord);
  trimFlags = block.trimFlags;
  ReadText(block.prefix, prefix);
  ReadText(block.suffix, suffix);
  ReadText(block.prevWord, prevWord);
  checkStart = block.checkStart;
  checkEnd = block.checkEnd;
  slashMask = Unpack(block.slashMask);
  hyphenMask = Unpack(block.hyphenMask);
  dashMask = Unpack(block.dashMask);
  ellipsisMask = Unpack(block.ellipsisMask);
  suggestions.Restore(block.suggestions);
}

void WorkingCopy::CopyOut(IcBuffer& block) const {
  block.op = static_cast<int16_t>(op);
  block.languageId = static_cast<uint8_t>(languageId);
  block.dialect = dialect;
  block.openStatus = static_cast<uint8_t>(openStatus.bits());
  block.dictOptions = static_cast<uint8_t>(dictOptions.bits());
  block.lookupFlags = lookupFlags.bits();
  block.wordFlags = wordFlags.bits();
  block.caseFlags = caseFlags.bits();
  block.lastCode = static_cast<int16_t>(lastCode);
  block.hyphenMode = hyphenMode;
  block.trimPunctuation = trimPunctuation;
  block.splitMaskA = Pack(splitMaskA);
  block.splitMaskB = Pack(splitMaskB);
  block.hyphenChar = hyphenChar;
  WriteText(word, block.word);
  WriteText(altWord, block.altWord);
  block.trimFlags = trimFlags;
  WriteText(prefix, block.prefix);
  WriteText(suffix, block.suffix);
  WriteText(prevWord, block.prevWord);
  block.wordLength = static_cast<int16_t>(word.size());
  block.checkStart = static_cast<int16_t>(checkStart);
  block.checkEnd = static_cast<int16_t>(checkEnd);
  block.slashMask = Pack(slashMask);
  block.hyphenMask = Pack(hyphenMask);
  block.dashMask = Pack(dashMask);
  block.ellipsisMask = Pack(ellipsisMask);
  suggestions.Store(block.suggestions);
}

// `checkEnd` is the last index, not one past it: 2 and 4 give three characters, 0 and -1 give
// none. The view points into `written` and is good only until that changes.
std::string_view Session::CheckedPart() const {
  if (checkStart < 0 || checkEnd < checkStart) return {};
  // substr throws for a start beyond the end, but cuts a length that is too long by itself.
  const size_t start = std::min<size_t>(checkStart, written.size());
  return std::string_view(written).substr(start, checkEnd - checkStart + 1);
}

// The flag in `wordFlags` reaches the host through CopyOut, while the one in `route` stays inside
// and is what HasCorrection reads.
void Session::SetCertainCorrection(std::string_view text) {
  suggestions.SetCorrection(text);
  wordFlags.Set(SP_WORD_CORRECTION_CERTAIN);
  match.route.Set(Route::kCorrection);
}

void CopyText(std::string_view text, std::span<char> buffer) {
  // copy gives the number of characters copied, which is where the terminator goes: five
  // characters for a buffer of four leave three, with the terminator at index 3. The buffer must
  // hold at least one character.
  buffer[text.copy(buffer.data(), buffer.size() - 1)] = '\0';
}

}  // namespace qx::spell
