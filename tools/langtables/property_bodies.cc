// The tables that classify characters and bytes.

#include "langsvc/encoding.h"
#include "tools/langtables/bodies.h"
#include "tools/langtables/body_builder.h"

namespace qx::langsvc {
namespace {

constexpr char32_t kFirstEastAsian = 0x3000;
// Every code whose high byte is the control group, whatever its low byte.
constexpr CodeRange kControlGroupCodes = {kGroupControls << 8, kGroupControls << 8 | 0xFF};
// Tab, line feed, vertical tab, form feed and carriage return, which count as space as well as
// control.
constexpr CodeRange kSpacingControls = {'\t', '\r'};
constexpr uint16_t kControl = PROPERTY_CONTROL | PROPERTY_HALF_PITCH;

constexpr uint8_t kFirstKsAndBig5Lead = 0xA1;
constexpr uint8_t kLastKsAndBig5Lead = 0xFE;

bool IsAmong(char32_t point, std::u32string_view points) {
  return points.find(point) != std::u32string_view::npos;
}

// The order of the tests matters. Ideographs are also of category Lo, so they must be caught
// before the kana test, which would leave out PROPERTY_FORCES_BREAK. That test in turn precedes
// the one for small letters: ア becomes a capital, while a caseless letter below kFirstEastAsian,
// such as ª, counts as small.
uint16_t ClassOf(const UnicodeFacts& facts) {
  if (facts.is_ideograph) return PROPERTY_UPPER | PROPERTY_FORCES_BREAK;
  // A letter needs a case to count as one, so kana pass as capitals.
  const bool is_east_asian = facts.point >= kFirstEastAsian;
  if (facts.IsIn("Lu") || (is_east_asian && (facts.IsIn("Lo") || facts.IsIn("Lm")))) {
    return PROPERTY_UPPER;
  }
  if (facts.IsIn("Ll") || facts.IsIn("Lo")) return PROPERTY_LOWER;
  if (facts.IsIn("Nd")) return PROPERTY_DIGIT;
  if (facts.IsIn("Zs")) return PROPERTY_SPACE;
  if (facts.IsIn("Cc")) {
    const bool is_space =
        facts.point >= kSpacingControls.first && facts.point <= kSpacingControls.last;
    return is_space ? PROPERTY_CONTROL | PROPERTY_SPACE : PROPERTY_CONTROL;
  }
  // Whatever is left counts as punctuation, including symbols and marks. Private-use characters
  // get no class at all.
  return facts.IsIn("Co") ? 0 : PROPERTY_PUNCTUATION;
}

Bytes PropertyEntry(char32_t point, bool is_full_pitch = false) {
  const UnicodeFacts& facts = FactsOf(point);
  // A full-width character is judged by its ordinary form, so Ａ is a hex digit just as A is.
  const char32_t ordinary = facts.width_twin != 0 ? facts.width_twin : point;
  uint16_t word = ClassOf(facts) | (is_full_pitch ? PROPERTY_FULL_PITCH : PROPERTY_HALF_PITCH);
  // Only the letters get this bit; 0 to 9 are marked by PROPERTY_DIGIT alone.
  if (IsAmong(ordinary, U"ABCDEFabcdef")) word |= PROPERTY_HEX_DIGIT;
  if (IsAmong(ordinary, U"+-*/^<=>±×÷≠≤≥≦≧")) word |= PROPERTY_ARITHMETIC;
  return LittleEndian<uint16_t>(word);
}

}  // namespace

Bytes PropertyBody() {
  Entries entries;
  // A native record reads its controls as bare bytes.
  for (char32_t control = kSpacingControls.first; control < kFirstAscii; ++control) {
    entries[control] = PropertyEntry(control);
  }
  for (const CodedCharacter& character : AllCharacters()) {
    // The control group is left to the two sections that follow the main ranges.
    if (character.group == kGroupControls) continue;
    entries[character.code] = PropertyEntry(character.point, character.IsDoubleByte());
  }
  Entries spacing_controls;
  for (char32_t control = kSpacingControls.first; control <= kSpacingControls.last; ++control) {
    spacing_controls[PreferredCode(control)] = PropertyEntry(control);
  }
  // The search takes sections in order, so the spacing controls must come before the constant for
  // the whole control group, which lacks PROPERTY_SPACE. Joined katakana share the entry of one
  // single katakana, which must be among the entries, or at() throws.
  return BodyBuilder(kFormatUint16, NotFoundAction::kZeroUint16)
      .Ranges(kFormatUint16, entries)
      .Ranges(kFormatUint16, spacing_controls)
      .Constant(kControlGroupCodes, kFormatUint16, LittleEndian<uint16_t>(kControl))
      .Constant(kJoinedKatakanaCodes, kFormatUint16, entries.at(kFirstJoiningKatakana))
      .Build();
}

// The codes are Unicode points here, not LMBCS. The first section answers 0 for Latin letters
// straight away, and a code outside all three ranges gets kFalse.
Bytes NonSpacingMarkBody() {
  constexpr CodeRange kLatinLetters = {0x0000, 0x02FF};
  constexpr CodeRange kCombiningAccents = {0x0300, 0x0348};
  constexpr CodeRange kCombiningKanaMarks = {0x3099, 0x309A};
  return BodyBuilder(kFormatUint16, NotFoundAction::kFalse)
      .Constant(kLatinLetters, kFormatUint16, LittleEndian<uint16_t>(0))
      .Constant(kCombiningAccents, kFormatUint16, LittleEndian<uint16_t>(1))
      .Constant(kCombiningKanaMarks, kFormatUint16, LittleEndian<uint16_t>(1))
      .Build();
}

// In the double-byte groups that the table leaves out, every byte is a lead byte.
Bytes LeadByteBody() {
  Entries entries;
  // The counter is wider than a byte, since a uint8_t could never pass 0xFF and the loop would not
  // end.
  for (uint32_t byte = 0; byte <= 0xFF; ++byte) {
    // Both ends count: 0xA1 and 0xFE lead, 0xA0 and 0xFF do not. CP 932 needs its own test because
    // its lead bytes form two separate ranges.
    const bool leads = byte >= kFirstKsAndBig5Lead && byte <= kLastKsAndBig5Lead;
    entries[kGroupCp932 << 8 | byte] = LittleEndian<uint8_t>(platform::IsCp932LeadByte(byte));
    entries[kGroupKs << 8 | byte] = LittleEndian<uint8_t>(leads);
    entries[kGroupBig5 << 8 | byte] = LittleEndian<uint8_t>(leads);
  }
  return BodyBuilder(kFormatByte, NotFoundAction::kTrue).Ranges(kFormatByte, entries).Build();
}

}  // namespace qx::langsvc
