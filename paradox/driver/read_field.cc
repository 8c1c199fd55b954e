/*
 * Decodes one field of a table's current record into a number, a date or a view of text, and
 * converts numbers to the type that a result asks for. PdxReadField chooses the reader by field
 * type, and where a reader answers false it has put a failure in the frame. ConvertForDelivery is
 * a separate, later step that touches no frame.
 */
#include "paradox/driver/read_field.h"

#include <optional>

#include "paradox/driver/format.h"
#include "paradox/driver/types.h"
#include "paradox/engine/codecs.h"
#include "support/numbers/calendar.h"
#include "support/numbers/convert_value.h"

namespace qx::paradox {
namespace {

// `number` is the member of `value.number` that suits the field. A blank decodes to no value and
// is stored as 0, so nothing stays from the record before.
template <typename Number>
bool Store(std::optional<Number> decoded, Number& number, FieldValue& value) {
  value.is_blank = !decoded;
  number = decoded.value_or(0);
  return true;
}

bool ReadDate(PdxStatusFrame& frame, ByteView bytes, FieldValue& value) {
  const std::optional<int64_t> day = PxDecodeDayNumber(bytes);
  // Both bounds are themselves valid days. A day outside them is decoded again into its parts for
  // the message: month 3, day 5, year 12000 gives 030512000.
  if (day && (*day < kFirstDay || *day > kLastDay)) {
    const PxDate date = PxDecodeDate(bytes);
    return frame.Fail(PdxStatus::kBadStoredDate, PdxFormatText(kLongestFrameText, "%02d%02d%ld",
                                                               {date.month, date.day, date.year}));
  }
  value.is_blank = !day;
  value.number.real = static_cast<double>(day.value_or(0));
  return true;
}

bool ReadMemo(PdxStatusFrame& frame, const PdxOpenTable& table, const PdxField& field,
              std::span<char> buffer, FieldValue& value) {
  // The engine counts fields from 1, so the field with index 0 is asked for as 1.
  const int number = field.index + 1;
  uint32_t length = 0;
  uint32_t count = 0;
  PxResultCode code = PxGetBlobLength(table.handle(), number, table.record(), length);
  if (code == PXE_OK && length > 0 && !buffer.empty()) {
    code = PxReadBlob(table.handle(), number, table.record(), /*start=*/0,
                      std::as_writable_bytes(buffer), count);
  }
  if (code != PXE_OK) {
    return frame.Fail(PdxStatus::kGeneralFailure, DescribeEngineCode(code, table.path()));
  }
  // Blankness follows the memo's full length, not what was read: a memo of 20 bytes read with an
  // empty buffer gives an empty text but is not blank.
  value.is_blank = length == 0;
  value.text = PaddedText(std::as_bytes(buffer.first(count)));
  return true;
}

}  // namespace

bool PdxReadField(PdxStatusFrame& frame, const PdxOpenTable& table, const PdxField& field,
                  Converter converter, std::span<char> memo_buffer, FieldValue& value) {
  const ByteView bytes = field.In(table.record());
  switch (WithoutKey(field.type)) {
    case DOUBLE:
    case kCurrencyType:
      return Store(PxDecodeNumber(bytes), value.number.real, value);
    case SHORT_INTEGER:
      return Store(PxDecodeShort(bytes), value.number.short_integer, value);
    case BPDATE:
      return ReadDate(frame, bytes, value);
    case VARYING_LMBCS:
      value.text = PaddedText(bytes);
      value.is_blank = value.text.empty();
      return true;
    case kMemoType:
      return ReadMemo(frame, table, field, memo_buffer, value);
    default:
      return frame.FailWithLmbcs(PdxStatus::kUnsupportedField, converter.ToLmbcs(field.name));
  }
}

bool ConvertForDelivery(uint8_t from, uint8_t to, ValueData& number) {
  if (from == to) return true;
  // A date carries no time of day, so as a time it becomes zero and counts as converted. This must
  // come before the general conversion.
  if (from == BPDATE && (to == BPTIME || to == BPSECONDS)) {
    number = {};
    return true;
  }
  return PxConvertValue(from, to, number) == NumResult::kDone;
}

}  // namespace qx::paradox
