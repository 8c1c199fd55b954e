#include "paradox/driver/write_row.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/types.h"
#include "paradox/engine/codecs.h"
#include "support/numbers/calendar.h"
#include "support/numbers/convert_value.h"
#include "support/numbers/number_text.h"
#include "support/numbers/result.h"

namespace qx::paradox {
namespace {

constexpr size_t kLongestValue = 259;

// The field of each listed column.
using PdxColumnMap = std::vector<const PdxField*>;

bool AgreeToFifteenDigits(double first, double second) {
  const NumFormat format = NumParseFloatFormat("20.15H");
  const NumText first_text = NumDoubleToText(first, format);
  const NumText second_text = NumDoubleToText(second, format);
  return first_text.ok() && second_text.ok() && first_text.view() == second_text.view();
}

// Each encoder replaces the stored bytes in `bytes`, or gives the reason why it cannot.

PdxStatus EncodeText(const NativeText& text, const PdxField& field, ByteSpan bytes) {
  if (!text.complete) return PdxStatus::kNotConvertedToNative;
  if (text.text.size() > field.width) return PdxStatus::kTextTooLong;
  if (IsLongType(field.type)) return PdxStatus::kUnsupportedField;
  PxCopyPadded(text.text, bytes);
  return PdxStatus::kNone;
}

PdxStatus EncodeDate(uint8_t type, ValueData value, ByteSpan bytes) {
  if (PxConvertValue(type, BPDATE, value) != NumResult::kDone) return PdxStatus::kWrongValueFamily;
  if (PxConvertValue(BPDATE, BPDAYS, value) != NumResult::kDone || value.long_integer < kFirstDay ||
      value.long_integer > kLastDay) {
    return PdxStatus::kDateOutOfRange;
  }
  const CivilDate date = CivilDateOf(value.long_integer);
  const PxResultCode code =
      PxEncodeDate({.month = date.month, .day = date.day, .year = date.year}, bytes);
  return code == PXE_OK ? PdxStatus::kNone : PdxStatus::kDateOutOfRange;
}

PdxStatus EncodeNumber(uint8_t type, ValueData value, uint8_t target, ByteSpan bytes) {
  if (type == PACKED_DECIMAL) return PdxStatus::kWrongValueFamily;
  const NumResult result = PxConvertValue(type, target, value);
  if (result == NumResult::kUnderflow) {
    value = {};
  } else if (result != NumResult::kDone) {
    return PdxStatus::kNumberOutOfRange;
  }
  if (target == SHORT_INTEGER) {
    // The one short that an S field cannot hold: its stored form is the blank.
    if (value.short_integer == kNullShort) return PdxStatus::kNumberOutOfRange;
    PxEncodeShort(value.short_integer, bytes);
    return PdxStatus::kNone;
  }
  // A host that keeps only 15 digits writes a number back without changing it, even in a key.
  const std::optional<double> stored = PxDecodeNumber(bytes);
  if (!stored || !AgreeToFifteenDigits(*stored, value.real)) PxEncodeNumber(value.real, bytes);
  return PdxStatus::kNone;
}

class RowWriter {
 public:
  RowWriter(PdxStatusFrame& frame, const PdxOpenTable& table, PendingRecord& record,
            Converter converter)
      : frame_(frame), table_(table), record_(record), converter_(converter) {}

  bool PdxStoreValue(const PdxField& field, const ConditionNode& value) {
    if (value.is_null == 0 && value.kind != NODE_CONSTANT) {
      return frame_.Fail(PdxStatus::kGeneralFailure, "only a constant can be stored in a column");
    }
    const ByteView stored = field.In(ByteView(record_.bytes));
    bytes_.assign(stored.begin(), stored.end());
    const PdxStatus status = Encode(field, value);
    return status == PdxStatus::kNone ? PdxWriteField(field) : Refuse(status, field);
  }

 private:
  PdxStatus Encode(const PdxField& field, const ConditionNode& value) {
    if (value.is_null != 0) {
      std::ranges::fill(bytes_, std::byte{0});
      return PdxStatus::kNone;
    }
    const uint8_t target = PdxMapType(field.type);
    if (ValueFamily(value.type) != ValueFamily(target)) return PdxStatus::kWrongValueFamily;
    if (target == VARYING_LMBCS) {
      const char* text = frame_.memory().Lock<const char>(value.value.buffer.ref, kTextKind);
      return EncodeText(converter_.ToNative(text, kLongestValue), field, bytes_);
    }
    if (target == BPDATE) return EncodeDate(value.type, value.value, bytes_);
    return EncodeNumber(value.type, value.value, target, bytes_);
  }

  bool PdxWriteField(const PdxField& field) {
    const ByteSpan stored = field.In(record_.bytes);
    if (std::ranges::equal(bytes_, stored)) return true;
    if (field.is_key && !record_.is_new) return Refuse(PdxStatus::kKeyChanged, field);
    if (!table_.CheckWritable(frame_)) return false;
    std::ranges::copy(bytes_, stored.begin());
    record_.is_dirty = true;
    return true;
  }

  bool Refuse(PdxStatus status, const PdxField& field) {
    return frame_.FailWithLmbcs(status, converter_.ToLmbcs(field.name));
  }

  PdxStatusFrame& frame_;
  const PdxOpenTable& table_;
  PendingRecord& record_;
  Converter converter_;
  Bytes bytes_;  // The new contents of the field in hand.
};

bool MapColumns(PdxStatusFrame& frame, const PdxOpenTable& table, const RowValues& row,
                Converter converter, PdxColumnMap& map) {
  const std::span<const int16_t> listed = frame.memory().Items(row.columns);
  const auto* items = frame.memory().Lock<const SelectItem>(row.items);
  if (listed.empty()) return true;
  if (items == nullptr || frame.memory().IsNull(row.values) || std::ranges::min(listed) < 0) {
    return frame.Fail(PdxStatus::kBadArgument, "the columns lack their items or their values");
  }
  if (listed.size() == 1 && items[0].kind == ITEM_ALL_COLUMNS) {
    return frame.Fail(PdxStatus::kBadArgument, "each column that gets a value must be listed");
  }
  for (const int16_t index : listed) {
    const SelectItem& item = items[index];
    const bool is_column = item.kind == ITEM_COLUMN_NAME || item.kind == ITEM_COLUMN_NUMBER;
    map.push_back(is_column ? table.FieldOf(frame, item, converter) : nullptr);
    if (!frame.ok()) return false;
  }
  const auto unnamed = std::ranges::find(map, nullptr);
  return unnamed == map.end() ||
         frame.Fail(PdxStatus::kColumnNotNamed, std::to_string(unnamed - map.begin() + 1));
}

}  // namespace

bool PdxWriteRow(PdxStatusFrame& frame, PdxOpenTable& table, PendingRecord record,
                 const RowValues& row, Converter converter) {
  PdxColumnMap map;
  if (!MapColumns(frame, table, row, converter, map)) return false;
  const auto* values = frame.memory().Lock<const ConditionNode>(row.values);
  RowWriter writer(frame, table, record, converter);
  for (size_t i = 0; i < map.size(); ++i) {
    if (!writer.PdxStoreValue(*map[i], values[i])) return false;
  }
  return table.PdxFlushRecord(frame, record);
}

}  // namespace qx::paradox
