#include "core/text/emitters.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "controllers/util/pictures.h"
#include "core/text/host_refs.h"
#include "core/text/pattern_numbers.h"
#include "platform/ascii.h"
#include "quarrix/controller.h"
#include "support/kit/common_slots.h"
#include "support/numbers/ieee.h"

namespace qx::core {
namespace {

constexpr size_t kWidestDouble = 31;
constexpr size_t kWidestPacked = 59;
constexpr std::byte kScaleBits{0x3F};

// The digit that stands for the bytes in their picture.
constexpr size_t kBytesPlaceholder = 9;

bool MayStandUnquoted(char c) {
  return IsAsciiAlnum(c) || !IsAscii(c) || std::string_view("_$#@.").find(c) != std::string::npos;
}

bool IsIdentifier(const term::Name& name) {
  return name.is_identifier ||
         (name.name_class >= NameClass::kAlias && name.name_class <= NameClass::kOwner);
}

void EmitPattern(Expansion& expansion, int pattern) {
  expansion.out.Put(expansion.dialect.text(pattern));
}

// Writes a date or a time, or what stands for one that has no text.
void EmitSpelling(Expansion& expansion, const std::optional<std::string>& text) {
  if (!text) return EmitPattern(expansion, pattern::kBadValue);
  CoreEmitIdentifier(expansion, {text->c_str()});
}

void EmitNumber(Expansion& expansion, const Converted<std::string>& text) {
  if (text.result == NumResult::kNull) return EmitPattern(expansion, pattern::kNull);
  EmitSpelling(expansion, text.ok() ? std::optional(text.value) : std::nullopt);
}

void EmitDouble(Expansion& expansion, double value, int digits) {
  // Without its exponent, a database would take a large whole number for an integer.
  const bool is_large = NumDoubleToLong(value).result == NumResult::kOutOfRange;
  const DoubleFormat format = {
      .width = std::min(expansion.out.room(), kWidestDouble),
      .digits = digits,
      .form = is_large ? DoubleFormat::Form::kExponent : DoubleFormat::Form::kGeneral,
      .characters = expansion.dialect.characters().number,
  };
  EmitNumber(expansion, CoreFormatDouble(value, format));
}

void EmitPacked(Expansion& expansion, const PackedValue& value) {
  const auto* block = expansion.refs.At<const std::byte>(value.ref);
  if (block == nullptr) return expansion.out.Fail(Outcome::kBadData);
  const ctl::PackedFormat format = {
      .width = kWidestPacked,
      .scale = std::to_integer<size_t>(*block & kScaleBits),
      .characters = expansion.dialect.characters().number,
  };
  EmitNumber(expansion, ctl::CtlPackedToText({block + sizeof(int16_t), value.length}, format));
}

void EmitBytes(Expansion& expansion, const BufferValue& value) {
  const std::string_view picture = expansion.dialect.text(pattern::kBytesPicture);
  if (picture.empty()) return EmitPattern(expansion, pattern::kBadValue);
  const std::string_view alphabet = expansion.dialect.alphabet();
  std::string digits;
  const auto* bytes = expansion.refs.At<const uint8_t>(value.ref);
  for (const uint8_t byte : std::span(bytes, bytes != nullptr ? value.length : 0)) {
    digits += alphabet[byte >> 4];
    digits += alphabet[byte & 0x0F];
  }
  for (const char c : picture) {
    if (c == alphabet[kBytesPlaceholder]) {
      CoreEmitText(expansion, digits);
    } else {
      expansion.out.Put(c);
    }
  }
}

// Without a picture, the value's `plain_count` digits stand for it.
std::optional<std::string> SpellMoment(double value, std::string_view picture, int plain_count,
                                       std::string_view month_names = {}) {
  if (!picture.empty()) return CoreFormatDateByPicture(value, picture, month_names);
  const Converted<ctl::Digits> digits = ctl::CtlDateTimeToDigits(value, plain_count);
  return digits.ok() ? std::optional(std::string(digits.value.view())) : std::nullopt;
}

// The picture for a date-time that is only a time or only a date, if it is and there is one.
std::string_view ShorterPicture(const Expansion& expansion, ctl::DigitText digits) {
  if (!digits.has_date()) return {};
  const CoreSettings& settings = expansion.settings;
  if (settings.times_have_date && settings.date_of_times &&
      std::ranges::equal(*settings.date_of_times, digits.view().substr(0, kDateDigits))) {
    return expansion.dialect.text(pattern::kTimePicture);
  }
  const bool is_midnight = digits.time().find_first_not_of('0') == std::string_view::npos;
  return is_midnight ? expansion.dialect.text(pattern::kDatePicture) : std::string_view();
}

std::optional<std::string> SpellDateTime(const Expansion& expansion, double value) {
  const std::string_view picture = expansion.dialect.text(pattern::kDateTimePicture);
  if (picture.empty()) return SpellMoment(value, picture, ctl::kDateTimeCount);
  const Converted<ctl::Digits> digits =
      ctl::CtlDateTimeToDigits(value, ctl::CtlDigitPatternValue(picture));
  if (!digits.ok()) return std::nullopt;
  const std::string_view shorter = ShorterPicture(expansion, digits.value.text());
  return ctl::CtlFormatDigitString(digits.value.text(), shorter.empty() ? picture : shorter,
                                   expansion.dialect.text(pattern::kMonthNames));
}

}  // namespace

std::optional<std::string> ConvertForOutput(Expansion& expansion, const char* text) {
  std::optional<std::string> native;
  if (text != nullptr) native = expansion.converter.ToNative(text);
  if (!native) expansion.out.Fail(Outcome::kBadData);
  return native;
}

void CoreEmitText(Expansion& expansion, std::string_view text, char quote) {
  Output& out = expansion.out;
  out.NoteValue(text);
  if (quote == '\0') return out.Put(text);

  const char quote_escape = expansion.dialect.characters().quote_escape;
  const char escape = quote_escape != '\0' ? quote_escape : quote;
  out.Put(quote);
  size_t written = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != quote && text[i] != escape) continue;
    out.Put(text.substr(written, i - written));
    out.Put(escape);
    written = i;
  }
  out.Put(text.substr(written));
  out.Put(quote);
}

void CoreEmitIdentifier(Expansion& expansion, const term::Name& name) {
  const std::optional<std::string> text = ConvertForOutput(expansion, name.text);
  if (!text) return;
  const bool is_quoted = expansion.settings.Quotes(name.name_class);
  const char quote = is_quoted ? expansion.dialect.characters().QuoteOf(name.name_class) : '\0';
  if (quote == '\0' && IsIdentifier(name) && !std::ranges::all_of(*text, MayStandUnquoted)) {
    return expansion.out.Fail(Outcome::kBadData);
  }
  CoreEmitText(expansion, *text, quote);
}

void CoreEmitValue(Expansion& expansion, const term::Literal& literal) {
  if (literal.is_null) return EmitPattern(expansion, pattern::kNull);
  const Template& dialect = expansion.dialect;
  const ValueData& value = literal.value;
  switch (dialect.ClassOf(literal.type)) {
    case CTL_TYPE_BOOLEAN:
      return EmitPattern(expansion, value.boolean != 0 ? pattern::kTrue : pattern::kFalse);
    case CTL_TYPE_DOUBLE:
      return EmitDouble(expansion, value.real, expansion.settings.double_digits);
    case CTL_TYPE_FLOAT:
      return EmitDouble(expansion, NumSingleToDouble(value.single).value,
                        expansion.settings.float_digits);
    case CTL_TYPE_LONG:
    case CTL_TYPE_DAYS:
    case CTL_TYPE_SECONDS:
      return EmitNumber(expansion, ctl::CtlIntToText(value.long_integer));
    case CTL_TYPE_SHORT:
      return EmitNumber(expansion, ctl::CtlIntToText(value.short_integer));
    case CTL_TYPE_USHORT:
      return EmitNumber(expansion, ctl::CtlIntToText(value.ushort_integer));
    case CTL_TYPE_PACKED:
      return EmitPacked(expansion, value.packed);
    case CTL_TYPE_VARYING_TEXT:
    case CTL_TYPE_FIXED_TEXT:
      return CoreEmitIdentifier(
          expansion,
          {TextOrEmpty(expansion.refs.Text(value.buffer.ref)).data(), NameClass::kLiteral});
    case CTL_TYPE_BYTES:
      return EmitBytes(expansion, value.buffer);
    case CTL_TYPE_DATETIME:
      return EmitSpelling(expansion, SpellDateTime(expansion, value.real));
    case CTL_TYPE_DATE:
      return EmitSpelling(
          expansion, SpellMoment(value.real, dialect.text(pattern::kDatePicture), ctl::kDateCount,
                                 dialect.text(pattern::kMonthNames)));
    case CTL_TYPE_TIME:
      return EmitSpelling(
          expansion, SpellMoment(value.real, dialect.text(pattern::kTimePicture), ctl::kTimeCount));
    default:
      return expansion.out.Fail(Outcome::kBadData);
  }
}

}  // namespace qx::core
