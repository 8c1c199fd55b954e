// Other spellings of the same LMBCS text: for another optimization group, and in the LSI form,
// where a byte with its length goes before every character that is not ASCII.

#include "langsvc/output.h"
#include "langsvc/table_output.h"

namespace qx::langsvc {
namespace {

// Copies the ASCII characters, and has `convert` take and write each of the others.
template <typename Convert>
TxsStatus Respell(Cursor text, Output& output, Convert convert) {
  while (true) {
    output.Write(text.TakeAscii());
    if (text.AtEnd()) return output.Finish();
    convert(text, output);
  }
}

// A character that is cut short, or whose implied group is no group at all, stays as it is.
ShortText ForGroup(std::string_view character, const InfoRecord& source, OptimizationGroup target) {
  if (!IsHighByte(character.front())) return ShortText(WithGroupImplied(character, target));
  ShortText result;
  if (IsGroupByte(source.group) && character.size() == ClsCharBytes(source, character.front())) {
    const char group_and_marker[] = {static_cast<char>(source.group),
                                     static_cast<char>(source.group)};
    const bool needs_marker = IsDoubleByteGroup(source.group) && character.size() == 1;
    result.Append({group_and_marker, needs_marker ? 2U : 1U});
  }
  result.Append(character);
  return result;
}

// The control that `character` spells in either of its two ways, or 0.
char ControlOf(std::string_view character) {
  if (character.size() != 2) return 0;
  if (character[0] == kGroupCp850) return character[1];
  return character[0] == kGroupControls ? static_cast<char>(character[1] - kControlOffset) : '\0';
}

void WriteControl(uint8_t control, Output& output) {
  output.Write(kGroupControls);
  output.Write(static_cast<char>(control + kControlOffset));
}

void EncodeLsi(Cursor& text, Output& output) {
  const std::string_view character = text.Take();
  if (const char control = ControlOf(character); control == '\r' || control == '\n') {
    output.Write(control);
    return;
  }
  output.Write(static_cast<char>(character.size()));
  output.Write(character);
}

void DecodeLsi(Cursor& text, Output& output) {
  const uint8_t first = text.First();
  const bool is_length = first <= TXS_MAX_CHARACTER_SIZE;
  const std::string_view bytes = text.Ahead(is_length ? 1 + first : 1);
  text.Advance(bytes.size(), 1);

  if (first == '\r' || first == '\n' || first == '\t' || first == '\f') {
    WriteControl(first, output);
  } else if (first == 1 && bytes.size() == 2 && !IsHighByte(bytes[1])) {
    WriteControl(bytes[1], output);
  } else {
    output.Write(bytes.substr(is_length ? 1 : 0));
  }
}

}  // namespace

extern "C" {

TxsStatus TXS_CANONICAL(const char* input, TxsCount count, InfoHandle source, char* output,
                        uint16_t* size, InfoHandle target) {
  const auto text = Cursor::Characters(input, count, source);
  auto result = Output::Like(text, output, size);
  const InfoRecord* target_record = Resolve(target);
  if (!result || !target_record || target_record->charset != text->record().charset) {
    return TXS_ERR_BAD_ARGUMENT;
  }
  return Respell(*text, *result, [&](Cursor& rest, Output& out) {
    out.WriteWhole(ForGroup(rest.Take(), rest.record(), target_record->group).view());
  });
}

TxsStatus TXS_STRING_FORCE_LSI(const char* input, TxsCount count, char* output, uint16_t* size,
                               uint16_t mode, InfoHandle handle) {
  const auto text = Cursor::Characters(input, count, handle);
  auto result = Output::Like(text, output, size);
  if (!result || !(mode & (LSI_ENCODE | LSI_DECODE))) return TXS_ERR_BAD_ARGUMENT;
  return Respell(*text, *result, mode & LSI_ENCODE ? EncodeLsi : DecodeLsi);
}

}  // extern "C"
}  // namespace qx::langsvc
