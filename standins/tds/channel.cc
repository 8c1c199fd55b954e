#include "standins/tds/channel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace qx::tds {
namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kStatusOffset = 1;
constexpr size_t kLengthOffset = 2;
constexpr uint8_t kLastPacket = 0x01;

constexpr size_t kPacketBody = 4096 - kHeaderSize;
constexpr size_t kLargestMessage = 1 << 20;

}  // namespace

Channel::~Channel() { close(socket_); }

std::optional<Message> Channel::Receive() {
  Message message;
  std::array<std::byte, kHeaderSize> header;
  do {
    if (!ReceiveAll(header.data(), header.size())) return std::nullopt;
    const size_t length = ReadBe<uint16_t>(header, kLengthOffset);
    const size_t start = message.body.size();
    if (length < kHeaderSize || start > kLargestMessage) return std::nullopt;
    message.body.resize(start + length - kHeaderSize);
    if (!ReceiveAll(message.body.data() + start, length - kHeaderSize)) return std::nullopt;
  } while ((ReadBe<uint8_t>(header, kStatusOffset) & kLastPacket) == 0);
  message.type = static_cast<MessageType>(header[0]);
  return message;
}

void Channel::Send(ByteView reply) {
  Bytes packets;
  while (!reply.empty()) {
    const ByteView body = reply.first(std::min(reply.size(), kPacketBody));
    reply = reply.subspan(body.size());
    AppendBe<uint8_t>(packets, static_cast<uint8_t>(MessageType::kReply));
    AppendBe<uint8_t>(packets, reply.empty() ? kLastPacket : 0);
    AppendBe<uint16_t>(packets, static_cast<uint16_t>(kHeaderSize + body.size()));
    AppendBe<uint32_t>(packets, 0);
    Append(packets, body);
  }
  send(socket_, packets.data(), packets.size(), MSG_NOSIGNAL);
}

bool Channel::ReceiveAll(void* data, size_t size) {
  return size == 0 || recv(socket_, data, size, MSG_WAITALL) == static_cast<ssize_t>(size);
}

}  // namespace qx::tds
