/*
 * Turns the data that the controller has left for a column into a value in the host's descriptor,
 * and looks after the host memory which that value owns. FetchColumn hands the types that are no
 * plain numbers to CoreCopyValue, where a ValueCopier fills the value and answers a status for the
 * caller to store. A buffer stays with its descriptor from row to row and is replaced when it is
 * too small. The status and the delivered type tell which member of the value counts, so a value
 * has to be freed before its type changes.
 */
#include "core/column_values.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "support/kit/common_slots.h"

namespace qx::core {
namespace {

// The size of a value that lies in the descriptor itself; 0 for one that has a buffer.
size_t SizeInPlace(uint8_t type) {
  if (const size_t size = NumberSizeOf(type)) return size;
  switch (type) {
    case BPDAYS:
    case BPSECONDS:
      return sizeof(int32_t);
    case BPDATETIME:
    case BPDATE:
    case BPTIME:
      return sizeof(double);
    default:
      return 0;
  }
}

// A cleared value holds 0 where it has no block, which no host gives as a handle.
void Free(const HostServices& host, HostRef block, size_t size) {
  if (block != 0) HostBlock::Adopt(host, block, size).Reset();
}

// Makes `block` hold `needed` bytes at least. Without memory there is none left.
bool Reserve(const HostServices& host, HostRef& block, uint16_t& size, size_t needed) {
  // The old contents are not kept, for the old block goes before the new one is asked for. With a
  // size of 10 and 24 needed, the 10 bytes are freed and the size becomes 24; with 8 needed,
  // nothing happens.
  if (size >= needed) return true;
  Free(host, block, size);
  block = HostBlock::TryAllocate(host, needed).Release();
  size = block != host.null_ref ? static_cast<uint16_t>(needed) : 0;
  return size != 0;
}

// Each way of copying answers the column's status.
class ValueCopier {
 public:
  ValueCopier(CoreConnection& db, const CtlRequest& cursor, ValueData& value)
      : db_(db), fields_(cursor.cursor), bytes_(DataOf(cursor)), value_(value) {}

  // The numbers are FetchColumn's.
  int16_t Copy(uint8_t type) {
    switch (type) {
      case PACKED_DECIMAL:
        return CopyPacked();
      case VARYING_LMBCS:
      case FIXED_LMBCS:
        return CopyText();
      case BPDATETIME:
      case BPDATE:
      case BPTIME:
        return CopyDateTime();
      case BPDAYS:
        return CopyDayOrUnits(ctl::kDateCount);
      case BPSECONDS:
        return CopyDayOrUnits(ctl::kTimeCount);
      default:
        return CopyBytes();
    }
  }

 private:
  // A negative length is passed on as it is, since CopyDateTime tells a time alone by it.
  ctl::DigitText Digits() const {
    return {static_cast<const char*>(fields_.data), fields_.data_length};
  }

  // The block holds the scale in its first two bytes and the number's bytes after it, but the
  // length counts the latter only: 5 bytes of data need a block of 7 and give a length of 5.
  int16_t CopyPacked() {
    PackedValue& packed = value_.packed;
    if (!Reserve(db_.host, packed.ref, packed.size, sizeof(int16_t) + bytes_.size())) {
      return RC_NO_MEMORY;
    }
    auto* block = db_.refs.At<char>(packed.ref);
    std::memcpy(block, &fields_.scale, sizeof(int16_t));
    packed.length = static_cast<uint16_t>(bytes_.size());
    std::ranges::copy(bytes_, block + sizeof(int16_t));
    return COLUMN_PRESENT;
  }

  // Most texts fit the buffer that is there, so they are not measured first.
  int16_t CopyText() {
    BufferValue& buffer = value_.buffer;
    char* block = buffer.size != 0 ? db_.refs.At<char>(buffer.ref) : nullptr;
    const std::optional<size_t> length =
        db_.converter.ToLmbcs(bytes_, {block, block ? buffer.size : 0U});
    // No length may mean a buffer that is too small or a text that cannot be converted.
    // CopyLongText converts again without a limit, and so tells the two apart.
    if (!length) return CopyLongText();
    buffer.length = static_cast<uint16_t>(*length);
    return COLUMN_PRESENT;
  }

  // Out of line, as is each rarer step, so that the common ones take a lean frame.
  [[gnu::noinline]] int16_t CopyLongText() {
    BufferValue& buffer = value_.buffer;
    const std::optional<std::string> text = db_.converter.ToLmbcs(bytes_);
    if (!text) return COLUMN_BAD_VALUE;
    // One byte more for the closing zero, which the length leaves out.
    if (!Reserve(db_.host, buffer.ref, buffer.size, text->size() + 1)) return RC_NO_MEMORY;
    std::memcpy(db_.refs.At<char>(buffer.ref), text->c_str(), text->size() + 1);
    buffer.length = static_cast<uint16_t>(text->size());
    return COLUMN_PRESENT;
  }

  // Empty data counts as a null value here, and the buffer stays for a later row. The bytes get no
  // closing zero.
  int16_t CopyBytes() {
    if (bytes_.empty()) return COLUMN_NULL;
    BufferValue& buffer = value_.buffer;
    if (!Reserve(db_.host, buffer.ref, buffer.size, bytes_.size())) return RC_NO_MEMORY;
    buffer.length =
        static_cast<uint16_t>(bytes_.copy(db_.refs.At<char>(buffer.ref), bytes_.size()));
    return COLUMN_PRESENT;
  }

  int16_t CopyDateTime() {
    const ctl::DigitText digits = Digits();
    const CoreSettings& settings = db_.settings;
    if (digits.count < 0 && settings.times_have_date && settings.date_of_times) {
      return CopyDatedTime(digits);
    }
    return CopyMoment(db_.moments.Read(digits));
  }

  // A time alone is read on the day that the setting gives.
  [[gnu::noinline]] int16_t CopyDatedTime(ctl::DigitText time) {
    // The day's digits come first and the time's after them, so the joined count is positive and
    // is read as a full date and time. The string has to outlive the call to Read, which gets only
    // a pointer to it.
    std::string dated(db_.settings.date_of_times->data(), kDateDigits);
    dated.append(time.view());
    return CopyMoment(db_.moments.Read({dated.data(), static_cast<int>(dated.size())}));
  }

  // Digits that give no moment make the column null, not failed.
  int16_t CopyMoment(std::optional<double> moment) {
    if (!moment) return COLUMN_NULL;
    value_.real = *moment;
    return COLUMN_PRESENT;
  }

  // Only as many digits are read as `count` asks for, and data with fewer makes the column null.
  // Whether the wanted part has a date decides between the day and the units.
  int16_t CopyDayOrUnits(int count) {
    const ctl::DigitText wanted = {Digits().digits, count};
    if (Digits().view().size() < wanted.view().size()) return COLUMN_NULL;
    const DayAndUnits parts = CoreDigitsToDaySeconds(wanted).value;
    value_.long_integer = wanted.has_date() ? parts.day : static_cast<int32_t>(parts.units);
    return COLUMN_PRESENT;
  }

  CoreConnection& db_;
  const CtlCursorFields& fields_;
  std::string_view bytes_;
  ValueData& value_;
};

// Moves the database's last error into a cleared descriptor, where GET_LAST_ERROR can find it.
void KeepFailure(CoreConnection& db, int16_t status, int16_t number, ColumnDescriptor& column) {
  CtlErrorRecord& error = db.error();
  // A negative length marks a text that ends with a zero; otherwise the length counts, and there
  // need be no zero.
  const std::string_view text = error.text_length < 0
                                    ? TextOrEmpty(error.text)
                                    : std::string_view(error.text, error.text_length);
  column.status = MapStrictly(status);
  // The buffer's members are borrowed: the length holds the native number and the size holds the
  // capture kind, not the size of the block. The capture kind must be read here, before the
  // column's number replaces it below.
  column.value.buffer = {
      .length = static_cast<uint16_t>(error.native_number),
      .size = static_cast<uint16_t>(error.capture_kind),
      .ref = HostBlock::TryCopyText(db.host, db.converter.ToReadable(text)).Release(),
  };
  error.capture_kind = number;
}

}  // namespace

void CoreFreeValue(const CoreConnection& db, ColumnDescriptor& column) {
  const HostServices& host = db.host;
  const ValueData& value = column.value;
  if (column.status > 0) {
    if (value.buffer.ref != 0) {
      // The size member is no block size after a failure, so the size is measured from the text
      // and its closing zero.
      Free(host, value.buffer.ref, TextOrEmpty(db.refs.Text(value.buffer.ref)).size() + 1);
    }
    // Without this the next call would take a new value for an error text.
    column.status = COLUMN_PRESENT;
  } else if (column.delivered_type == PACKED_DECIMAL) {
    Free(host, value.packed.ref, value.packed.size);
  } else if (SizeInPlace(column.delivered_type) == 0) {
    Free(host, value.buffer.ref, value.buffer.size);
  }
  // With the reference at 0, a second call finds no block to free.
  std::memset(&column.value, 0, sizeof(column.value));
}

void CoreFailColumn(CoreConnection& db, int16_t status, int16_t number, ColumnDescriptor& column) {
  CoreFreeValue(db, column);
  column.status = COLUMN_BAD_VALUE;
  // KeepFailure replaces the mark just set with the mapped status. Where failed columns are to be
  // marked, the mark stays and the error record is left alone.
  if (!db.settings.mark_failed_columns) KeepFailure(db, status, number, column);
}

// The order matters, for the old type decides how the old value is freed.
void CoreRetypeColumn(const CoreConnection& db, ColumnDescriptor& column, uint8_t type) {
  CoreFreeValue(db, column);
  column.delivered_type = type;
}

int16_t CoreCopyValue(CoreConnection& db, const CtlRequest& cursor, ValueData& value,
                      uint8_t type) {
  return ValueCopier(db, cursor, value).Copy(type);
}

}  // namespace qx::core
