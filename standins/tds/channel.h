// The messages of TDS 4.2 and 7.x, cut into packets on a socket.

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/bytes.h"

namespace qx::tds {

enum class MessageType : uint8_t {
  kQuery = 1,
  kLogin = 2,
  kReply = 4,
  kAttention = 6,
  kLogin7 = 0x10,
  kPrelogin = 0x12,
};

struct Message {
  MessageType type;
  std::string body;
};

// Owns a connected socket.
class Channel {
 public:
  explicit Channel(int socket) : socket_(socket) {}
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel();

  // Nothing once the client has gone, or has sent what is no message.
  std::optional<Message> Receive();

  // A client that has gone shows at the next Receive.
  void Send(ByteView reply);

 private:
  bool ReceiveAll(void* data, size_t size);

  int socket_;
};

}  // namespace qx::tds
