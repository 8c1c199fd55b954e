// Translating text from the charset of one record to that of another.

#include "langsvc/character_reader.h"
#include "langsvc/output.h"
#include "langsvc/table.h"

namespace qx::langsvc {
namespace {

// Translates text in a loop that copies runs of ASCII, then handles one other character. That
// character is copied directly if source and target share its group, else looked up in the
// target's translate table, then in the fallback table, then replaced by the unknown text or
// dropped. The flags collect which of the last three ways were taken. Both exported functions end
// in the same routine and differ only in whether the count means characters or bytes.
constexpr uint16_t kTerminationBits = XLATE_COUNTED | XLATE_TERMINATE;

// What stands in for a character without a translation; nothing if the record has no such text.
std::optional<std::string_view> UnknownText(InfoRecord& target) {
  auto text = Cursor::Terminated(target.unknown_text, &target);
  if (!text) return std::nullopt;
  text->UseUnitsForUnicode();
  // A wide text is used whole, any other just by its first character.
  return text->wide() ? text->Rest() : text->Peek();
}

// The table belongs to the target but is keyed by source characters, so it is used only if its
// charset is the source's.
const T3Table* FallbackTable(const InfoRecord& source, const InfoRecord& target) {
  const T3Table* table = TableOf(target, TABLE_FALLBACK);
  return table && TableHeader(table).charset() == source.charset ? table : nullptr;
}

// CP 850 and CP 932 are groups of LMBCS, so their characters need no table. 0 for other targets.
uint8_t DirectGroup(const InfoRecord& source, const InfoRecord& target) {
  if (source.charset != CHARSET_LMBCS) return 0;
  if (target.charset == CHARSET_CP850) return kGroupCp850;
  return target.charset == CHARSET_CP932 ? kGroupCp932 : 0;
}

// The group comes from the LMBCS side, the target's if both are LMBCS, and is 0 if neither is.
OptimizationGroup LookupGroup(const InfoRecord& source, const InfoRecord& target) {
  if (target.charset == CHARSET_LMBCS) return target.group;
  return source.charset == CHARSET_LMBCS ? source.group : 0;
}

class Translator {
 public:
  Translator(const InfoRecord& source, InfoRecord& target, uint16_t mode, Output& output)
      : source_(source),
        table_(TableOf(target, TABLE_TRANSLATE)),
        fallback_(FallbackTable(source, target)),
        unknown_(mode & XLATE_NO_UNKNOWN ? std::nullopt : UnknownText(target)),
        direct_group_(DirectGroup(source, target)),
        lookup_group_(LookupGroup(source, target)),
        to_unicode_(IsUnicode(target.charset)),
        output_(output) {}

  // Which ways out were taken: XLATE_DROPPED and its kin.
  uint16_t flags() const { return flags_; }

  // False when a table fails.
  bool Translate(Cursor text) {
    while (true) {
      WriteAscii(text.TakeAscii());
      if (text.AtEnd()) return true;
      // A refused direct copy must leave the text where it was, since the table lookup then reads
      // the same character.
      if (!CopyDirectly(text) && !TranslateCharacter(text)) return false;
    }
  }

 private:
  void WriteAscii(std::string_view ascii) {
    if (!to_unicode_) {
      output_.Write(ascii);
      return;
    }
    for (const char c : ascii) {
      // Unicode units go out low byte first: A becomes 41 00.
      const char unit[kUnitSize] = {c, '\0'};
      output_.WriteWhole({unit, kUnitSize});
    }
  }

  // Takes a character of the target's own group, if it is spelt as the source's group suggests.
  bool CopyDirectly(Cursor& text) {
    if (direct_group_ == 0) return false;
    std::string_view native = text.Peek();
    // A character shorter than its first byte calls for is left to the table.
    if (native.size() < ClsCharBytes(source_, text.First())) return false;
    // Text in the target's own group carries no group byte. In another group the byte must be
    // there and is cut off: 10 81 41 goes out as 81 41.
    if (source_.group != direct_group_) {
      if (text.First() != direct_group_) return false;
      native.remove_prefix(1);
    }
    // A doubled group byte, as in 10 10 A2, still has 10 in front after the cut and goes to the
    // table.
    if (!IsHighByte(native.front())) return false;
    output_.Write(native);
    text.Take();
    return true;
  }

  bool TranslateCharacter(Cursor& text) {
    const Character character = ReadCharacter(text);
    // Moves on before the outcome is known. Substitute can succeed without writing anything, and
    // the loop would otherwise meet the same character forever.
    text.Advance(character);
    const Lookup lookup = LookUpTranslation(character, table_, source_.charset, lookup_group_);
    if (lookup.status == LOOKUP_NOT_FOUND) return Substitute(character);
    output_.Write(lookup.result.view());
    // A lookup that failed, unlike one that found nothing, ends the whole translation.
    return lookup.found();
  }

  bool Substitute(const Character& character) {
    // Without a fallback table the blank Lookup has to count as neither found nor failed, or the
    // branches for unknown text and dropping would not be reached.
    const Lookup fallback = fallback_ ? ClsLookupChar(character, fallback_, source_) : Lookup{};
    if (fallback.found()) {
      // Goes through WriteAscii to be widened for a Unicode target. The unknown text comes from
      // the target's record and is written unchanged.
      WriteAscii(fallback.result.view());
      flags_ |= XLATE_FALLBACK;
    } else if (fallback.failed()) {
      return false;
    } else if (unknown_) {
      output_.Write(*unknown_);
      flags_ |= XLATE_UNKNOWN;
    } else {
      flags_ |= XLATE_DROPPED;
    }
    return true;
  }

  const InfoRecord& source_;
  const T3Table* table_;
  const T3Table* fallback_;
  std::optional<std::string_view> unknown_;
  uint8_t direct_group_;
  OptimizationGroup lookup_group_;
  bool to_unicode_;
  Output& output_;
  uint16_t flags_ = 0;
};

TxsStatus Translate(std::optional<Cursor> text, char* buffer, uint16_t* size, uint16_t mode,
                    InfoHandle target_handle, uint16_t* flags) {
  // Cleared before the checks, so a failing call reports 0.
  if (flags) *flags = 0;
  InfoRecord* target = Resolve(target_handle);
  const uint16_t termination = mode & kTerminationBits;
  // Exactly one of the two termination bits must be set; neither and both are refused.
  if (!text || !target || termination == 0 || termination == kTerminationBits) {
    return TXS_ERR_BAD_ARGUMENT;
  }
  const bool terminates = termination == XLATE_TERMINATE;
  auto output = Output::Open(buffer, size, terminates ? TerminatorSize(target->charset) : 0);
  if (!output) return TXS_ERR_BAD_ARGUMENT;
  if (!TableOf(*target, TABLE_TRANSLATE)) return TXS_ERR_TABLE_MISSING;

  // Must come before the translation, which works on a copy of this cursor.
  text->UseUnitsForUnicode();
  Translator translator(text->record(), *target, mode, *output);
  // On this return the output is not finished and the flags stay 0, even if some characters were
  // already replaced.
  if (!translator.Translate(*text)) return TXS_ERR_TABLE_MISSING;
  if (flags) *flags = translator.flags();
  return output->Finish();
}

}  // namespace

extern "C" {

TxsStatus TXS_XLATE_STRING(const char* input, TxsCount count, InfoHandle source, char* output,
                           uint16_t* size, uint16_t mode, InfoHandle target, uint16_t* flags) {
  return Translate(Cursor::Characters(input, count, source), output, size, mode, target, flags);
}

TxsStatus TXS_B_XLATE_STRING(const char* input, TxsCount byte_count, InfoHandle source,
                             char* output, uint16_t* size, uint16_t mode, InfoHandle target,
                             uint16_t* flags) {
  return Translate(Cursor::Bytes(input, byte_count, source), output, size, mode, target, flags);
}

}  // extern "C"
}  // namespace qx::langsvc
