/*
 * Binds a row of host values to the numbered parameters of a controller cursor. For each value,
 * Binder asks the dialect for the type's class, fills in the cursor's fields, and brings the value
 * into the form that the class needs: raw bytes, a block, digits or native text. All of these end
 * in Send, which makes the controller call, so the fields must be set before it. The first failure
 * ends the run.
 */
#include "core/parameters.h"

#include <algorithm>
#include <optional>
#include <string>

#include "controllers/util/pictures.h"
#include "core/text/pattern_numbers.h"
#include "support/kit/common_slots.h"

namespace qx::core {
namespace {

class Binder {
 public:
  Binder(CoreConnection& db, CtlRequest& cursor) : db_(db), cursor_(cursor) {}

  int16_t Bind(int16_t number, const ValueRecord& record) {
    const uint8_t value_class = db_.dialect->ClassOf(record.type);
    // Class 0 means that the dialect has no match for the type.
    if (value_class == 0) return Refuse();
    CtlCursorFields& fields = cursor_.cursor;
    fields.column = number;
    fields.output_type = value_class;
    fields.null_flag = record.is_null != 0 ? CTL_NULL : 0;
    // A null value is sent without data, and its contents are never looked at.
    return record.is_null != 0 ? Send(nullptr, 0) : BindValue(value_class, record.value);
  }

 private:
  int16_t BindValue(uint8_t value_class, const ValueData& value) {
    switch (value_class) {
      case CTL_TYPE_BOOLEAN:
      case CTL_TYPE_SHORT:
      case CTL_TYPE_USHORT:
        return Send(&value, sizeof(int16_t));
      case CTL_TYPE_FLOAT:
      case CTL_TYPE_LONG:
        return Send(&value, sizeof(int32_t));
      case CTL_TYPE_DOUBLE:
        return Send(&value, sizeof(double));
      case CTL_TYPE_PACKED:
        // The block starts with a 16-bit field that the length leaves out, so a length of 8 sends
        // 10 bytes.
        return SendBlock(value.packed.ref, sizeof(int16_t) + value.packed.length);
      case CTL_TYPE_VARYING_TEXT:
      case CTL_TYPE_FIXED_TEXT:
        return SendText(TextOrEmpty(db_.refs.Text(value.buffer.ref)).data());
      case CTL_TYPE_DATETIME:
        return SendDigits(ctl::CtlDateTimeToDigits(value.real, DateTimeCount()));
      case CTL_TYPE_DATE:
        return SendDigits(ctl::CtlDateTimeToDigits(value.real, ctl::kDateCount));
      case CTL_TYPE_TIME:
        return SendDigits(ctl::CtlDateTimeToDigits(value.real, TimeCount()));
      case CTL_TYPE_DAYS:
        return SendDigits(ctl::CtlConvertDigits(value.long_integer, 0, ctl::kDateCount));
      case CTL_TYPE_SECONDS:
        // A negative number of seconds is no time of day.
        if (value.long_integer < 0) return Refuse();
        return SendDigits(ctl::CtlConvertDigits(0, value.long_integer, ctl::kTimeCount));
      default:
        return SendBlock(value.buffer.ref, value.buffer.length);
    }
  }

  int PictureCount(int picture) const {
    return ctl::CtlDigitPatternValue(db_.dialect->text(picture));
  }

  // The template's picture sets how many digits are sent. Without a usable count, that is zero or
  // less, the default applies.
  int DateTimeCount() const {
    const int count = PictureCount(pattern::kDateTimePicture);
    return count > 0 ? count : ctl::kDateTimeCount;
  }

  int TimeCount() const {
    const int count = PictureCount(pattern::kTimePicture);
    return count < 0 ? count : ctl::kTimeCount;
  }

  int16_t Refuse() const { return db_.Fail(RC_BAD_DATA, name::kBadData); }

  int16_t Send(const void* data, int length) {
    // The cursor's length field has 16 bits, so anything above 32767 is refused and not cut.
    if (length > INT16_MAX) return Refuse();
    cursor_.cursor.data = data;
    cursor_.cursor.data_length = static_cast<int16_t>(length);
    return MapStrictly(Call(cursor_, CTL_BIND_PARAM));
  }

  int16_t SendBlock(HostRef block, size_t length) {
    const void* data = db_.refs.At<const void>(block);
    // A reference that leads nowhere is accepted only for an empty value.
    if (data == nullptr && length > 0) return Refuse();
    return Send(data, static_cast<int>(length));
  }

  int16_t SendDigits(const Converted<ctl::Digits>& digits) {
    return digits.ok() ? Send(digits.value.digits.data(), digits.value.count) : Refuse();
  }

  // The controller is told only the length, and answers where the text is to go.
  int16_t SendText(const char* lmbcs) {
    const std::optional<std::string> text = db_.converter.ToNative(lmbcs);
    if (!text) return Refuse();
    const int16_t code = Send(nullptr, static_cast<int>(text->size()));
    // Send passed a null pointer, so a pointer found here is the controller's answer. The text is
    // copied without a closing NUL, as the controller knows its length.
    auto* place = static_cast<char*>(const_cast<void*>(cursor_.cursor.data));
    if (code == RC_OK && place != nullptr) std::ranges::copy(*text, place);
    return code;
  }

  CoreConnection& db_;
  CtlRequest& cursor_;
};

}  // namespace

int16_t CoreBindParams(CoreConnection& db, CtlRequest& cursor, const ValueRecord* values,
                       int16_t count) {
  if (count > 0 && values == nullptr) return db.Fail(RC_BAD_DATA, name::kBadData);
  Binder binder(db, cursor);
  int16_t code = RC_OK;
  // A count of zero or less binds nothing and answers RC_OK. Parameters are numbered from 1, so
  // values[0] goes to parameter 1.
  for (int i = 0; i < count && code == RC_OK; ++i) {
    code = binder.Bind(static_cast<int16_t>(i + 1), values[i]);
  }
  return code;
}

}  // namespace qx::core
