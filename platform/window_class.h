// Finding another program of the same user by its window class, and sending it messages.
//
// No display takes part. A class has at most one owner, and is free again when that owner ends or
// is killed. Its name is 1 to 64 letters, digits, "_" and "-", in whatever case; any other gives
// kInvalidParameter.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace qx::platform {

// The most bytes that a message or an answer may take, with a few for each text's length.
inline constexpr size_t kMaxMessageSize = 16384;

// Asks the owner to bring its window to the top. RaiseWindow posts it.
inline constexpr uint16_t kRaiseWindowMessage = 0xFFFF;

inline constexpr std::chrono::milliseconds kDefaultMessageTimeout = std::chrono::seconds(5);

// What comes from the other program is outside input: check the number of texts and their lengths.
struct Message {
  uint16_t number = 0;
  uint16_t wparam = 0;
  std::vector<std::string> texts = {};  // What pointers and atoms would have referred to.
};

struct Answer {
  int32_t value = 0;
  std::string buffer = {};  // What the owner would have written to the sender's buffer.
};

// The ownership of a class, given up on destruction.
class WindowClass {
 public:
  // Its answer to a posted message is dropped.
  using Handler = std::function<Answer(const Message&)>;

  // Gives kSharingViolation if the class has an owner, in this process or another.
  static Result<WindowClass> Register(std::string_view name);

  WindowClass(WindowClass&& other) noexcept;
  WindowClass& operator=(WindowClass&& other) noexcept;
  ~WindowClass();

  // For an event loop to watch: it is readable while a message waits.
  int descriptor() const;

  // Hands the oldest message to `handler` and sends back its answer. Gives kTimedOut if none came
  // within `timeout`, and kBadFormat, without calling the handler, for one that was malformed.
  Status DispatchMessage(const Handler& handler, std::chrono::milliseconds timeout = {});

 private:
  struct State;
  explicit WindowClass(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

// Whether the class has an owner, to which messages can be sent.
bool WindowExists(std::string_view class_name);

// Wait until the class has an owner, or none. Both give kTimedOut.
Status WaitForWindow(std::string_view class_name, std::chrono::milliseconds timeout);
Status WaitForWindowToClose(std::string_view class_name, std::chrono::milliseconds timeout);

// Sends a message and waits for the answer. Gives kPeerGone if there is no owner or it ends without
// answering, kTimedOut if it stays silent, and kInvalidParameter for a message that is too large.
Result<Answer> SendMessage(std::string_view class_name, const Message& message,
                           std::chrono::milliseconds timeout = kDefaultMessageTimeout);

// Queues a message behind those sent before, waiting only if the owner's queue is full.
Status PostMessage(std::string_view class_name, const Message& message,
                   std::chrono::milliseconds timeout = kDefaultMessageTimeout);

Status RaiseWindow(std::string_view class_name);

}  // namespace qx::platform
