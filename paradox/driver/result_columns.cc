/*
 * Describes the columns of a query's result and moves each record into blocks that the host can
 * read. A column's delivered type is first chosen from the field's type and the caller's
 * preferences, and can later be changed within its family. Columns, buffers, descriptors and items
 * share one index, so entry i of each belongs to the same result column. A value that does not
 * convert is marked in its descriptor's status and delivery goes on, while a field that cannot be
 * read ends it.
 */
#include "paradox/driver/result_columns.h"

#include <algorithm>
#include <string>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/read_field.h"
#include "paradox/driver/types.h"

namespace qx::paradox {
namespace {

// The order within these lists matters: DescribeColumn takes the first type that the caller
// allows, and the very first when no types are preferred.
constexpr uint8_t kTextTypes[] = {VARYING_LMBCS, FIXED_LMBCS};
constexpr uint8_t kNumberTypes[] = {DOUBLE,       FLOAT,          SHORT_INTEGER,
                                    LONG_INTEGER, USHORT_INTEGER, BOOLEAN};
constexpr uint8_t kShortTypes[] = {SHORT_INTEGER, LONG_INTEGER,   DOUBLE,
                                   FLOAT,         USHORT_INTEGER, BOOLEAN};
constexpr uint8_t kDateTypes[] = {BPDATE, BPDATETIME, BPDAYS, BPTIME, BPSECONDS};

// The types in which a column can be delivered, the best first.
std::span<const uint8_t> DeliveredTypesOf(uint8_t native_type) {
  switch (native_type) {
    case VARYING_LMBCS:
      return kTextTypes;
    case DOUBLE:
      return kNumberTypes;
    case SHORT_INTEGER:
      return kShortTypes;
    // Every other mapped type is offered the date types, so a new kind of column needs its own
    // case above.
    default:
      return kDateTypes;
  }
}

int16_t DeliverText(const FieldValue& value, Converter converter, const HostBlock& block,
                    BufferValue& delivered) {
  const std::span<char> buffer(block.data<char>(), block.size());
  // Ending the text at once leaves an empty string for a blank column, not the text of the record
  // before. There is always a byte for it, as Allocate makes 2 * 0 + 1 = 1 even for width 0.
  buffer.front() = '\0';
  delivered.length = 0;
  if (value.is_blank) return COLUMN_NULL;
  const std::optional<size_t> length = converter.ToLmbcs(value.text, buffer);
  // After a failed conversion the length is counted up to the first zero byte, so it matches
  // whatever text the buffer then holds.
  delivered.length =
      static_cast<uint16_t>(length ? *length : std::string_view(buffer.data()).size());
  return length ? COLUMN_PRESENT : COLUMN_BAD_TEXT;
}

int16_t DeliverNumber(const FieldValue& value, const Column& column) {
  if (value.is_blank) return COLUMN_NULL;
  // `value.number` refers into the descriptor, so this converts the delivered value in place.
  const bool fits = ConvertForDelivery(column.native_type, column.delivered_type, value.number);
  return fits ? COLUMN_PRESENT : COLUMN_BAD_VALUE;
}

}  // namespace

std::optional<Column> DescribeColumn(PdxStatusFrame& frame, const PdxField& field,
                                     std::string_view preferred_types, uint16_t long_text_width) {
  const uint8_t native_type = PdxMapType(field.type);
  const std::span<const uint8_t> types = DeliveredTypesOf(native_type);
  // Walks the column's own list, so the order of the codes in `preferred_types` has no effect: a
  // short field offered DOUBLE and then SHORT_INTEGER is delivered as SHORT_INTEGER.
  const auto best = std::ranges::find_if(types, [&](uint8_t type) {
    return preferred_types.empty() ||
           preferred_types.find(static_cast<char>(type)) != std::string_view::npos;
  });
  if (best == types.end()) {
    frame.Fail(PdxStatus::kGeneralFailure,
               "none of the preferred types suits column " + std::to_string(field.index + 1));
    return std::nullopt;
  }
  // The table number is not known from the field and keeps its default of 0 here.
  return Column{.field = field.index,
                .width = IsLongType(field.type) ? long_text_width : field.width,
                .native_type = native_type,
                .delivered_type = *best,
                .is_memo = field.type == kMemoType};
}

void ResultColumns::Allocate(const HostServices& host, std::span<const Column> columns) {
  columns_.assign(columns.begin(), columns.end());
  buffers_.reserve(columns.size());
  descriptors_ = HostArray<ColumnDescriptor>(host, columns.size());
  items_ = HostArray<SelectItem>(host, columns.size(), {}, kDatabaseKind);
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column& column = columns[i];
    items_[i] = {.table = column.table, .kind = ITEM_COLUMN_NUMBER};
    // The item holds the field's place in its table, counted from 1. The descriptor's index below
    // is the column's place in the result, counted from 0.
    items_[i].number = static_cast<int16_t>(column.field + 1);

    HostBlock& buffer = buffers_.emplace_back(host);
    if (column.native_type == VARYING_LMBCS) {
      // Twice the width, and one byte for the terminator: a width of 25 gives 51 bytes.
      buffer = HostBlock::Allocate(host, 2 * column.width + 1, kTextKind);
      std::fill_n(buffer.data<char>(), buffer.size(), '\0');
    }
    // All memo columns share this buffer, which grows to the widest: widths of 100 and 400 leave
    // 400 bytes. A memo's text must therefore be converted before the next memo is read.
    memo_.resize(std::max(memo_.size(), column.memo_space()));
    descriptors_[i] = {
        .value = {.buffer = {.size = static_cast<uint16_t>(buffer.size()), .ref = buffer.ref()}},
        .index = static_cast<int16_t>(i),
        .width = static_cast<int16_t>(column.width),
        .native_type = column.native_type,
        .delivered_type = column.delivered_type};
  }
}

// A refused release is noted in the frame and does not keep the remaining blocks from being given
// back.
void ResultColumns::Release(PdxStatusFrame& frame) {
  for (HostBlock& buffer : buffers_) frame.Release(buffer);
  frame.Release(descriptors_);
  frame.Release(items_);
}

// A column whose type is refused keeps its old one, and the loop goes on, so later columns may
// change even though the answer is false. The message names the first column refused.
bool ResultColumns::SetTypes(PdxStatusFrame& frame, std::span<const uint8_t> types) {
  for (size_t i = 0; i < columns_.size(); ++i) {
    Column& column = columns_[i];
    if (ValueFamily(types[i]) == ValueFamily(column.delivered_type) && types[i] != PACKED_DECIMAL) {
      // The type is kept twice and both must agree: Deliver converts by the column's, and the host
      // is shown the descriptor's.
      column.delivered_type = types[i];
      descriptors_[i].delivered_type = types[i];
    } else {
      frame.Fail(PdxStatus::kBadArgument,
                 "result column " + std::to_string(i + 1) + " cannot be delivered in that type");
    }
  }
  return frame.ok();
}

bool ResultColumns::Deliver(PdxStatusFrame& frame, const PdxOpenTable& table, Converter converter) {
  for (size_t i = 0; i < columns_.size(); ++i) {
    const Column& column = columns_[i];
    ColumnDescriptor& descriptor = descriptors_[i];
    FieldValue value = {descriptor.value};
    // When this fails, the descriptors before this one already hold the new record and those after
    // it still hold the old one.
    if (!PdxReadField(frame, table, table.fields()[column.field], converter, memo_, value)) {
      return false;
    }
    descriptor.status = column.native_type == VARYING_LMBCS
                            ? DeliverText(value, converter, buffers_[i], descriptor.value.buffer)
                            : DeliverNumber(value, column);
  }
  return true;
}

}  // namespace qx::paradox
