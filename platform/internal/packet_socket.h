// Unix sockets that keep packets apart, and can pass a descriptor along with one.
#pragma once

#include <optional>
#include <string>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/internal/posix.h"
#include "platform/result.h"

namespace qx::platform::internal {

// A socket that receives what is sent to `name` in `directory`, in place of any stale one.
Result<Descriptor> BindSocket(const Descriptor& directory, const std::string& name);

// A socket that sends there. Gives kPeerGone if nobody listens.
Result<Descriptor> ConnectSocket(const Descriptor& directory, const std::string& name);

// Two ends of a line. When one is closed, the other receives an empty packet.
struct SocketPair {
  Descriptor near;
  Descriptor far;
};
Result<SocketPair> MakeSocketPair();

struct Packet {
  Bytes bytes;
  Descriptor attachment = {};  // Not open if there is none.
};

// Both give kPeerGone or kTimedOut. A packet beyond `max_size` is dropped and gives kBadFormat.
Status SendPacket(const Descriptor& socket, Packet packet, const Deadline& deadline);
Result<Packet> ReceivePacket(const Descriptor& socket, size_t max_size, const Deadline& deadline);

}  // namespace qx::platform::internal
