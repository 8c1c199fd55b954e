// A class is two entries in the user's private directory: NAME.lock, on which its owner holds
// locks, and the datagram socket NAME. A sent message has one end of a fresh socket pair attached,
// on which the answer comes back; if the owner dies, the sender sees that end close at once.

#include "platform/window_class.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/internal/locks.h"
#include "platform/internal/message_format.h"
#include "platform/internal/packet_socket.h"
#include "platform/internal/posix.h"

namespace qx::platform {
namespace {

using internal::Descriptor;
using internal::Packet;

constexpr size_t kMaxClassNameLength = 64;

// The first byte of the lock file decides who owns the class. The owner locks the second once its
// socket is ready, and only that one makes the class known.
constexpr internal::ByteRange kOwnedByte = {0, 1};
constexpr internal::ByteRange kReadyByte = {1, 1};

// The name becomes a directory entry, so with neither "/" nor "." allowed it cannot lead to
// another directory.
bool IsValidClassName(std::string_view name) {
  const auto is_allowed = [](char c) { return IsAsciiAlnum(c) || c == '_' || c == '-'; };
  return !name.empty() && name.size() <= kMaxClassNameLength &&
         std::ranges::all_of(name, is_allowed);
}

// Refuses a directory that somebody else has put there or could enter.
Result<Descriptor> OpenPrivateDirectory() {
  // An unset or empty variable leads to /tmp, which all users share; hence the user's number in
  // the name and the checks below.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string path =
      internal::JoinNative(runtime != nullptr && *runtime != '\0' ? runtime : "/tmp",
                           "quarrix-" + std::to_string(geteuid()));
  // The directory usually exists from an earlier run, so EEXIST is no failure. Whether it is
  // acceptable is decided below.
  if (mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) return internal::LastError();
  // With these flags a symbolic link in the directory's place is refused rather than followed.
  // O_PATH is enough, since the descriptor only serves to examine the directory and to name
  // entries in it.
  Result<Descriptor> directory = internal::OpenDescriptor(path, O_PATH | O_DIRECTORY | O_NOFOLLOW);
  if (!directory.ok()) return directory;

  // Asks about the open descriptor, not the path, so the directory that is checked is the one used
  // afterwards.
  const Result<internal::NativeInfo> info = internal::Stat(*directory);
  if (!info.ok()) return info.error();
  // Mode 0700 passes, while 0750 is refused because the group could enter.
  if (info->st_uid != geteuid() || (info->st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return DosError::kAccessDenied;
  }
  return directory;
}

// Where a class lives: the checked directory, held open, and the class name in capitals. Entries
// are named relative to the descriptor, so the path is not looked up again.
struct ClassFiles {
  // The mode counts only when `flags` has O_CREAT. On failure the result is not open, which
  // callers must test.
  Descriptor OpenLockFile(int flags) const {
    const std::string lock_name = name + ".lock";
    return Descriptor(
        openat(directory.get(), lock_name.c_str(), flags | O_CLOEXEC, S_IRUSR | S_IWUSR));
  }

  Descriptor directory;
  std::string name;
};

Result<ClassFiles> FindClassFiles(std::string_view class_name) {
  if (!IsValidClassName(class_name)) return DosError::kInvalidParameter;
  Result<Descriptor> directory = OpenPrivateDirectory();
  if (!directory.ok()) return directory.error();
  // Capitals make the case irrelevant: "Editor" and "EDITOR" share EDITOR and EDITOR.lock.
  return ClassFiles{std::move(*directory), AsciiUpper(class_name)};
}

// Opens without O_CREAT, so asking about a class leaves no file behind. A missing lock file or a
// failed query counts as no owner, and so does an owner that has yet to lock the ready byte.
bool HasOwner(const ClassFiles& files) {
  const Descriptor lock_file = files.OpenLockFile(O_RDONLY);
  return lock_file.is_open() && internal::IsLockedByOthers(lock_file, kReadyByte).value_or(false);
}

Status WaitUntilOwned(bool owned, std::string_view class_name, std::chrono::milliseconds timeout) {
  const Result<ClassFiles> files = FindClassFiles(class_name);
  if (!files.ok()) return files.error();
  const Deadline deadline(timeout);
  // Polls the lock. The state is tested before the first pause, so a condition that already holds
  // succeeds even with a timeout of 0.
  while (HasOwner(*files) != owned) {
    if (!deadline.Pause()) return DosError::kTimedOut;
  }
  return kOk;
}

// Takes `answer_line` over, so this process no longer holds it when the call returns, whether or
// not the message went out. The message is encoded first, so one that cannot be encoded fails
// before the directory is touched.
Status Deliver(std::string_view class_name, const Message& message, Descriptor answer_line,
               const Deadline& deadline) {
  Result<Bytes> bytes = internal::EncodeMessage(message);
  if (!bytes.ok()) return bytes.error();
  const Result<ClassFiles> files = FindClassFiles(class_name);
  if (!files.ok()) return files.error();
  const Result<Descriptor> socket = internal::ConnectSocket(files->directory, files->name);
  if (!socket.ok()) return socket.error();
  return internal::SendPacket(*socket, {std::move(*bytes), std::move(answer_line)}, deadline);
}

}  // namespace

struct WindowClass::State {
  // The socket goes while the locks still keep a successor from binding its own.
  ~State() {
    // The socket is open only if this State bound it, so a Register that lost to another owner
    // does not remove that owner's socket.
    if (socket.is_open()) unlinkat(files.directory.get(), files.name.c_str(), 0);
    internal::ReleaseAllLocks(lock_file);
  }

  ClassFiles files;
  Descriptor lock_file;
  Descriptor socket;
};

WindowClass::WindowClass(std::unique_ptr<State> state) : state_(std::move(state)) {}
WindowClass::WindowClass(WindowClass&& other) noexcept = default;
// The class that the target held before is given up here.
WindowClass& WindowClass::operator=(WindowClass&& other) noexcept = default;
WindowClass::~WindowClass() = default;

// The order is owned byte, socket, ready byte. Of two programs that start together only one gets
// the first byte, so only one binds the socket, and others see the class once messages can arrive.
// On any early return, State's destructor undoes the steps taken so far.
Result<WindowClass> WindowClass::Register(std::string_view name) {
  Result<ClassFiles> files = FindClassFiles(name);
  if (!files.ok()) return files.error();
  auto state = std::make_unique<State>();
  state->files = std::move(*files);
  // The lock file stays when the class is given up. If it were deleted, one program could hold a
  // lock on the deleted file while another locked a new one of the same name.
  state->lock_file = state->files.OpenLockFile(O_RDWR | O_CREAT);
  if (!state->lock_file.is_open()) return internal::LastError();

  const Status owned = internal::LockRange(state->lock_file, /*writable=*/true, kOwnedByte,
                                           /*takes_turns=*/false);
  // A refused lock on this byte means that the class is taken; other errors are passed on as they
  // are.
  if (owned.error() == DosError::kLockViolation) return DosError::kSharingViolation;
  if (!owned.ok()) return owned.error();

  Result<Descriptor> socket = internal::BindSocket(state->files.directory, state->files.name);
  if (!socket.ok()) return socket.error();
  state->socket = std::move(*socket);

  const Status ready = internal::LockRange(state->lock_file, /*writable=*/true, kReadyByte,
                                           /*takes_turns=*/false);
  if (!ready.ok()) return ready.error();
  return WindowClass(std::move(state));
}

int WindowClass::descriptor() const { return state_->socket.get(); }

Status WindowClass::DispatchMessage(const Handler& handler, std::chrono::milliseconds timeout) {
  const Result<Packet> packet =
      internal::ReceivePacket(state_->socket, kMaxMessageSize, Deadline(timeout));
  if (!packet.ok()) return packet.error();
  const Result<Message> message = internal::DecodeMessage(packet->bytes);
  // Returning drops the packet and with it the sender's line, so the sender learns at once that no
  // answer will come.
  if (!message.ok()) return message.error();

  const Answer answer = handler(*message);
  // Without an attached line the message was posted, and the handler's answer is dropped.
  if (!packet->attachment.is_open()) return kOk;
  // Sending the answer gets a `timeout` of its own, however long the handler took.
  Result<Bytes> bytes = internal::EncodeAnswer(answer);
  if (!bytes.ok()) return bytes.error();
  // A sender that has stopped waiting is no concern of the owner's.
  internal::SendPacket(packet->attachment, {std::move(*bytes)}, Deadline(timeout)).IgnoreError();
  return kOk;
}

bool WindowExists(std::string_view class_name) {
  const Result<ClassFiles> files = FindClassFiles(class_name);
  // An invalid name or an unusable directory also gives false.
  return files.ok() && HasOwner(*files);
}

Status WaitForWindow(std::string_view class_name, std::chrono::milliseconds timeout) {
  return WaitUntilOwned(true, class_name, timeout);
}

Status WaitForWindowToClose(std::string_view class_name, std::chrono::milliseconds timeout) {
  return WaitUntilOwned(false, class_name, timeout);
}

Result<Answer> SendMessage(std::string_view class_name, const Message& message,
                           std::chrono::milliseconds timeout) {
  // One deadline covers both halves: if sending takes 2 of 5 seconds, 3 are left for the answer.
  const Deadline deadline(timeout);
  Result<internal::SocketPair> line = internal::MakeSocketPair();
  if (!line.ok()) return line.error();
  // The far end must leave this process. If a copy stayed open here, the near end would not close
  // when the owner dies, and the wait would last until the deadline.
  const Status sent = Deliver(class_name, message, std::move(line->far), deadline);
  if (!sent.ok()) return sent.error();

  const Result<Packet> packet = internal::ReceivePacket(line->near, kMaxMessageSize, deadline);
  if (!packet.ok()) return packet.error();
  // A line that was closed without an answer shows up as an empty packet.
  if (packet->bytes.empty()) return DosError::kPeerGone;
  return internal::DecodeAnswer(packet->bytes);
}

Status PostMessage(std::string_view class_name, const Message& message,
                   std::chrono::milliseconds timeout) {
  // The empty descriptor tells DispatchMessage that nobody waits for an answer.
  return Deliver(class_name, message, Descriptor(), Deadline(timeout));
}

Status RaiseWindow(std::string_view class_name) {
  return PostMessage(class_name, {.number = kRaiseWindowMessage});
}

}  // namespace qx::platform
