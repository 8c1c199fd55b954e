/*
 * Carries whole packets over Unix sockets, with at most one descriptor attached to each. Named
 * sockets take datagrams and come from one routine that either binds or connects, while a pair
 * uses sequenced packets. All of them are non-blocking, so the waiting is done here against the
 * caller's deadline: a sender retries after a pause, and a receiver polls before it reads.
 */
#include "platform/internal/packet_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace qx::platform::internal {
namespace {

constexpr int kSocketFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;

// The control data that carries one descriptor.
struct alignas(cmsghdr) ControlBuffer {
  char bytes[CMSG_SPACE(sizeof(int))] = {};
};

DosError LastSocketError() {
  // ENOENT means that the name is missing, and ECONNREFUSED that the name is left but no socket
  // stands behind it.
  const bool gone = errno == ENOENT || errno == ECONNREFUSED || errno == ECONNRESET ||
                    errno == ENOTCONN || errno == EPIPE;
  return gone ? DosError::kPeerGone : LastError();
}

using Attach = int (*)(int, const sockaddr*, socklen_t);

// An address has room for about a hundred bytes, so it names the directory by its descriptor.
Result<Descriptor> AttachedSocket(Attach attach, const Descriptor& directory,
                                  const std::string& name) {
  sockaddr_un address = {.sun_family = AF_UNIX};
  // Descriptor 7 and the name "x" give "/proc/self/fd/7/x", however deep the directory lies.
  const std::string path = "/proc/self/fd/" + std::to_string(directory.get()) + "/" + name;
  // The copy leaves the last byte of the zeroed array alone, so the path stays terminated.
  path.copy(address.sun_path, sizeof address.sun_path - 1);

  Descriptor result(socket(AF_UNIX, SOCK_DGRAM | kSocketFlags, 0));
  if (!result.is_open()) return LastError();
  if (attach(result.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return LastSocketError();
  }
  return result;
}

Status WaitUntilReadable(const Descriptor& socket, const Deadline& deadline) {
  pollfd request = {.fd = socket.get(), .events = POLLIN};
  const int ready = Uninterrupted([&] {
    // The remaining time is read afresh after each interruption, so signals do not prolong the
    // wait. It is clipped because poll takes an int.
    const int64_t milliseconds = std::min<int64_t>(deadline.Remaining().count(), INT_MAX);
    return poll(&request, 1, static_cast<int>(milliseconds));
  });
  if (ready < 0) return LastError();
  // A hang-up also counts as ready, and is left for the read to report.
  return ready == 0 ? DosError::kTimedOut : DosError::kNone;
}

void AddAttachment(msghdr& header, ControlBuffer& control, int descriptor) {
  header.msg_control = control.bytes;
  // The length must be set before CMSG_FIRSTHDR, which gives null if there is no room for a
  // header.
  header.msg_controllen = sizeof control.bytes;
  cmsghdr* rights = CMSG_FIRSTHDR(&header);
  rights->cmsg_len = CMSG_LEN(sizeof descriptor);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  std::memcpy(CMSG_DATA(rights), &descriptor, sizeof descriptor);
}

Descriptor TakeAttachment(const msghdr& header) {
  const cmsghdr* rights = CMSG_FIRSTHDR(&header);
  int descriptor = -1;
  // Without a fitting header the number stays -1, which makes a Descriptor that is not open.
  if (rights != nullptr && rights->cmsg_type == SCM_RIGHTS &&
      rights->cmsg_len == CMSG_LEN(sizeof descriptor)) {
    std::memcpy(&descriptor, CMSG_DATA(rights), sizeof descriptor);
  }
  return Descriptor(descriptor);
}

}  // namespace

Result<Descriptor> BindSocket(const Descriptor& directory, const std::string& name) {
  // bind refuses a name that exists, even if its socket is long closed. The result is ignored
  // because the name is usually absent.
  unlinkat(directory.get(), name.c_str(), 0);
  return AttachedSocket(bind, directory, name);
}

Result<Descriptor> ConnectSocket(const Descriptor& directory, const std::string& name) {
  return AttachedSocket(connect, directory, name);
}

Result<SocketPair> MakeSocketPair() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | kSocketFlags, 0, ends) != 0) return LastError();
  return SocketPair{Descriptor(ends[0]), Descriptor(ends[1])};
}

Status SendPacket(const Descriptor& socket, Packet packet, const Deadline& deadline) {
  iovec data = {packet.bytes.data(), packet.bytes.size()};
  msghdr header = {.msg_iov = &data, .msg_iovlen = 1};
  ControlBuffer control;
  // The packet was taken by value, so our copy of the attachment closes on return. By then a sent
  // packet holds its own reference.
  if (packet.attachment.is_open()) AddAttachment(header, control, packet.attachment.get());

  // MSG_NOSIGNAL turns the SIGPIPE of a lost peer into EPIPE, and so into kPeerGone.
  while (sendmsg(socket.get(), &header, MSG_NOSIGNAL) < 0) {
    if (errno != EAGAIN) return LastSocketError();
    if (!deadline.Pause()) return DosError::kTimedOut;
  }
  return kOk;
}

Result<Packet> ReceivePacket(const Descriptor& socket, size_t max_size, const Deadline& deadline) {
  if (const Status status = WaitUntilReadable(socket, deadline); !status.ok()) {
    return status.error();
  }
  Packet packet = {.bytes = Bytes(max_size)};
  iovec data = {packet.bytes.data(), packet.bytes.size()};
  ControlBuffer control;
  // With room for exactly one descriptor, the system closes any others that were sent.
  msghdr header = {.msg_iov = &data,
                   .msg_iovlen = 1,
                   .msg_control = control.bytes,
                   .msg_controllen = CMSG_LEN(sizeof(int))};
  // The flag sets close-on-exec as the descriptor arrives, so a child started by another thread at
  // that moment does not inherit it.
  const ssize_t size = recvmsg(socket.get(), &header, MSG_CMSG_CLOEXEC);
  if (size < 0) return LastSocketError();

  // The attachment gets its owner before the size is judged, so a refused packet does not leak its
  // descriptor.
  packet.attachment = TakeAttachment(header);
  if ((header.msg_flags & MSG_TRUNC) != 0) return DosError::kBadFormat;
  packet.bytes.resize(size);
  return packet;
}

}  // namespace qx::platform::internal
