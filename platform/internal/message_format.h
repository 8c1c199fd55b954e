// Messages and answers as they travel between programs, one to a packet, in little-endian order.
//
//   message: number (16 bits), wParam (16), then for each text its length (16) and its bytes
//   answer:  value (32 bits), then the buffer
#pragma once

#include "platform/bytes.h"
#include "platform/result.h"
#include "platform/window_class.h"

namespace qx::platform::internal {

// These give kInvalidParameter beyond kMaxMessageSize.
Result<Bytes> EncodeMessage(const Message& message);
Result<Bytes> EncodeAnswer(const Answer& answer);

// These give kBadFormat.
Result<Message> DecodeMessage(ByteView packet);
Result<Answer> DecodeAnswer(ByteView packet);

}  // namespace qx::platform::internal
