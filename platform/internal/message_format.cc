/*
 * Packs messages and answers into bytes and unpacks them in the same field order. The encoders
 * build the whole packet and then check its size, while the decoders read every field first and
 * test the reader once before they return anything.
 */
#include "platform/internal/message_format.h"

namespace qx::platform::internal {
namespace {

Result<Bytes> IfItFits(Bytes packet) {
  if (packet.size() > kMaxMessageSize) return DosError::kInvalidParameter;
  return packet;
}

}  // namespace

Result<Bytes> EncodeMessage(const Message& message) {
  Bytes packet;
  AppendLe<uint16_t>(packet, message.number);
  AppendLe<uint16_t>(packet, message.wparam);
  for (const std::string& text : message.texts) {
    AppendLe<uint16_t>(packet, text.size());
    Append(packet, AsBytes(text));
  }
  return IfItFits(std::move(packet));
}

Result<Bytes> EncodeAnswer(const Answer& answer) {
  Bytes packet;
  AppendLe<int32_t>(packet, answer.value);
  Append(packet, AsBytes(answer.buffer));
  return IfItFits(std::move(packet));
}

Result<Message> DecodeMessage(ByteView packet) {
  ByteReader reader(packet);
  // Braced initializers are evaluated from left to right, so the number is read before wparam.
  Message message = {.number = reader.Le<uint16_t>(), .wparam = reader.Le<uint16_t>()};
  while (reader.remaining() > 0) {
    // The inner read yields the length for the outer one: 02 00 41 42 gives "AB".
    message.texts.emplace_back(AsText(reader.Take(reader.Le<uint16_t>())));
  }
  if (!reader.ok()) return DosError::kBadFormat;
  return message;
}

Result<Answer> DecodeAnswer(ByteView packet) {
  ByteReader reader(packet);
  Answer answer = {.value = reader.Le<int32_t>()};
  // The buffer has no length of its own and may be empty.
  answer.buffer = AsText(reader.Take(reader.remaining()));
  if (!reader.ok()) return DosError::kBadFormat;
  return answer;
}

}  // namespace qx::platform::internal
