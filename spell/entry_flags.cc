/*
 * Works out what the class bytes and the dialect byte of a dictionary entry say. The same bits
 * mean different things depending on the session's language and on whether the dictionary has
 * compounds or affixes, so each reader checks these first. DecodeEntryFlags gathers the results in
 * an EntryValues without changing the session, and NoteMatchedEntry then copies them there for an
 * entry that is chosen. The order of steps in DecodeEntryFlags matters, as later ones read or
 * replace flags that earlier ones set.
 */
#include "spell/entry_flags.h"

#include <array>
#include <span>

namespace qx::spell {
namespace {

constexpr uint8_t kLowNibble = 0x0F;
constexpr int kNibbleBits = 4;

// The low six bits of the dialect byte, in the languages that have compounds.
constexpr uint8_t kSplitCodeMask = 0x3F;
constexpr uint8_t kSplitPointBit = DictEntry::kSplitPointBit;
constexpr uint8_t kSplitValueMask = 0x1F;

// An affix class byte has a number in its low nibble and, except in Portuguese, a verb number in
// the three bits above. These give the class word for each number.
constexpr uint8_t kVerbNumberMask = 0x07;
// Numbers without a listed value give 0, no class. The 16 and 8 elements cover every value of the
// nibble and the three bits, so lookups need no range check.
constexpr std::array<uint16_t, 16> kFrenchAffixClasses = {0, 1, 2, 4, 8, 0, 16, 32, 64};
constexpr std::array<uint16_t, 8> kFrenchVerbFlags = {0, 128, 256, 512, 1024, 2048, 4096};
constexpr std::array<uint16_t, 8> kPortugueseVerbFlags = {128, 256, 512, 1024, 2048};
constexpr std::array<uint16_t, 16> kItalianAffixClasses = {0,  1,  2, 4,   8,   16,
                                                           32, 64, 0, 128, 256, 512};
constexpr uint8_t kItalianVerbBit = 0x10;
constexpr uint16_t kItalianVerbFlag = 256;
constexpr uint16_t kSpanishVerbUnit = 512;
constexpr uint8_t kSpanishKeepsStressBit = 0x80;

// With compounds the class bytes have the layout that DecodeCompoundBytes reads, so they give no
// English flags.
Flags<EnglishBit> EnglishByte(const DictEntry& entry, const Session& session) {
  const std::span<const uint8_t> bytes = entry.class_bytes();
  if (bytes.empty() || session.dictionary().has_compounds()) return {};
  return Flags<EnglishBit>(bytes.back());
}

// Needs at least one byte. The capitals of the word being matched choose between two flags, so one
// German entry can decode differently from word to word.
void DecodeCompoundBytes(std::span<const uint8_t> bytes, const Session& session,
                         EntryValues& values) {
  const Flags<CompoundBit> bits(bytes[0]);
  const bool german = session.Speaks(Language::kGerman);
  Flags<EntryFlag>& flags = values.flags;
  if (bits.Has(CompoundBit::kSpecial)) {
    flags.SetIf(german, EntryFlag::kTwoWords);
    flags.SetIf(session.Speaks(Language::kDutch), EntryFlag::kKeepsHyphen);
  }
  if (bits.Has(CompoundBit::kFlagged)) {
    flags.Set(german && !session.match.capitals.any() ? EntryFlag::kFlaggedLowerCase
                                                      : EntryFlag::kFlagged);
  }
  flags.SetIf(bits.Has(CompoundBit::kBeginsCompound), EntryFlag::kBeginsCompound);
  flags.SetIf(bits.Has(CompoundBit::kEndsCompound), EntryFlag::kEndsCompound);
  // Bytes 0x35 and 0x42 give 0x542; 0x35 alone gives 0x500.
  values.entry_class = (bytes[0] & kLowNibble) << 8 | (bytes.size() > 1 ? bytes[1] : 0);
}

void DecodeSplitCode(uint8_t dialect_byte, EntryValues& values) {
  const uint8_t value = dialect_byte & kSplitValueMask;
  // Tested first, since six set bits would otherwise be read as the value 31.
  if ((dialect_byte & kSplitCodeMask) == kSplitCodeMask) {
    values.flags.Set(EntryFlag::kSplitCodeAllSet);
  } else if ((dialect_byte & kSplitPointBit) != 0) {
    // DecodeCompoundBytes sets kTwoWords, so it has to run before this. The mask is stored either
    // way.
    values.flags.SetIf(!values.flags.Has(EntryFlag::kTwoWords), EntryFlag::kHasSplitPoint);
    // Positions are stored plus one: 4 stands for position 3, and 0 for none.
    values.split_mask = value == 0 ? PositionMask() : PositionMask::At(value - 1);
  } else {
    values.compound_code = value;
  }
}

}  // namespace

// In English with dialect 0x12, an entry byte of 0x30 fits: the high nibbles share a bit and the
// entry's low nibble is unused. 0x31 does not, as the low nibbles share nothing. In other
// languages one shared bit is enough.
bool InDialect(const DictEntry& entry, const Session& session) {
  const uint8_t byte = entry.dialect_byte();
  const unsigned shared = byte & session.dialect;
  if (!session.Speaks(Language::kEnglish)) return shared != 0;

  // The low nibble narrows an English dialect further, for the entries that use it.
  return shared >> kNibbleBits != 0 && ((byte & kLowNibble) == 0 || (shared & kLowNibble) != 0);
}

bool MayBeSuggested(const DictEntry& entry, const Session& session) {
  if (session.Speaks(Language::kEnglish)) {
    return !EnglishByte(entry, session).Has(EnglishBit::kNeverSuggested);
  }
  // The split-point bit with a value of 0 is the mark against suggesting; DecodeSplitCode reads
  // the same pattern as an empty mask.
  return (entry.dialect_byte() & kSplitCodeMask) != kSplitPointBit;
}

// DecodeEntryFlags leaves kOnlyVerifies unset for English, so there the answer has to come from
// this call.
bool OnlyVerifies(const DictEntry& entry, const Session& session) {
  return !session.dictionary().has_compounds() && !session.Speaks(Language::kNorwegian) &&
         !MayBeSuggested(entry, session);
}

EntryValues DecodeEntryFlags(const DictEntry& entry, const Session& session) {
  const Dictionary& dictionary = session.dictionary();
  const std::span<const uint8_t> bytes = entry.class_bytes();
  EntryValues values;
  if (dictionary.has_compounds() && !bytes.empty()) DecodeCompoundBytes(bytes, session, values);
  if (dictionary.has_compounds() || session.Speaks(Language::kNorwegian)) {
    DecodeSplitCode(entry.dialect_byte(), values);
  }
  if (dictionary.has_affixes()) {
    const uint8_t class_byte = bytes.empty() ? 0 : bytes.back();
    values.classes = SpDecodeAffixClass(class_byte, session.languageId, values.flags);
  }
  if (session.Speaks(Language::kEnglish)) {
    values.english = Flags<EnglishBit>(EnglishByte(entry, session).bits() & kArticleBits);
  }
  // After the affix class, which may replace the flags.
  values.flags.SetIf(!session.Speaks(Language::kEnglish) && OnlyVerifies(entry, session),
                     EntryFlag::kOnlyVerifies);
  return values;
}

// The split mask is not copied, so a caller that needs it must take it from `values`.
void NoteMatchedEntry(const EntryValues& values, Session& session) {
  session.engine.entryFlags = values.flags;
  session.engine.entryClass = values.entry_class;
  session.match.english = values.english;
  session.match.classes = values.classes;
  session.match.compound_code = values.compound_code;
}

// `flags` may come in filled: Portuguese adds to it, French, Italian and Spanish replace it, and
// other languages leave it. French byte 0x23 has number 3 and verb number 2, which give class 4
// and verb flag 256, so both affix flags are set.
AffixClasses SpDecodeAffixClass(uint8_t class_byte, Language language, Flags<EntryFlag>& flags) {
  const uint8_t number = class_byte & kLowNibble;
  const uint8_t verb_number = class_byte >> kNibbleBits & kVerbNumberMask;
  AffixClasses classes;
  switch (language) {
    case Language::kPortuguese:
      // Number 0 gives 128 here, so a Portuguese entry without class bytes takes suffixes too.
      classes.verb_flags = kPortugueseVerbFlags[class_byte & kVerbNumberMask];
      flags.SetIf(classes.verb_flags != 0, EntryFlag::kTakesSuffix);
      break;
    case Language::kFrench:
      classes = {kFrenchAffixClasses[number], kFrenchVerbFlags[verb_number]};
      flags = {};
      flags.SetIf(classes.affix_class != 0, EntryFlag::kTakesPrefix);
      flags.SetIf(classes.verb_flags != 0, EntryFlag::kTakesSuffix);
      break;
    case Language::kItalian:
      classes.affix_class = kItalianAffixClasses[number];
      if ((class_byte & kItalianVerbBit) != 0) classes.verb_flags = kItalianVerbFlag;
      flags = Flags<EntryFlag>(classes.verb_flags);
      flags.SetIf(classes.affix_class != 0, EntryFlag::kTakesPrefix);
      break;
    case Language::kSpanish:
      // Byte 0x95 gives class 5 and verb number 1, so 512, and its top bit keeps the stress.
      classes = {number, static_cast<uint16_t>(verb_number * kSpanishVerbUnit)};
      flags = Flags<EntryFlag>(classes.verb_flags);
      flags.SetIf((class_byte & kSpanishKeepsStressBit) != 0, EntryFlag::kKeepsStress);
      break;
    default:
      break;
  }
  return classes;
}

}  // namespace qx::spell
