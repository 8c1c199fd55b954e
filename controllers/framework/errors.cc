#include "controllers/framework/errors.h"

#include <span>

#include "controllers/util/digit_text.h"

namespace qx::ctl {

CtlErrorRecord& CtlErrorOf(CtlRequest& object) {
  const bool is_cursor = object.head.signature == CTL_SIGNATURE_CURSOR;
  return (is_cursor ? *object.head.parent : object).connection.error;
}

void CtlStampError(CtlErrorRecord& error) {
  const bool has_room = error.buffer != nullptr && error.buffer_size >= CTL_STAMP_LENGTH;
  error.stamp = error.buffer;
  error.stamp_length = has_room ? CTL_STAMP_LENGTH : 0;
  if (has_room) CtlTimeStamp(std::span<char, kTimeStampDigits>(error.buffer, kTimeStampDigits));
}

int16_t CtlSetError(CtlErrorRecord& error, int16_t status, const char* key, int32_t detail) {
  if (status == CTL_STATUS_OK) return status;
  error.text = status == CTL_STATUS_NO_MEMORY ? "NO_MEMORY" : key;
  error.text_length = CTL_TEXT_IS_KEY;
  error.status = status;
  error.native_number = 0;
  error.position = 0;
  error.detail = detail;
  CtlStampError(error);
  return status;
}

}  // namespace qx::ctl
