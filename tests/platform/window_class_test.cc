/*
 * Checks named window classes, through which one program registers a name and others send it
 * messages. An owner calls Register and then DispatchMessage, which hands a message to a handler;
 * SendMessage waits for the handler's Answer, while PostMessage does not. The tests play the owner
 * in a child process or in the test itself, and look at answers, timeouts, dead owners and refused
 * names.
 */
#include "platform/window_class.h"

#include <poll.h>
#include <unistd.h>

#include <filesystem>

#include "tests/common/process.h"
#include "tests/platform/fixture.h"

namespace qx::platform {
namespace {

using namespace std::chrono_literals;

constexpr char kClass[] = "Tovspell";

class WindowClasses : public ::testing::Test {
 protected:
  // The runtime directory is too deep for a socket's address.
  WindowClasses() { std::filesystem::create_directory(runtime_directory_); }

  test::ScratchDirectory scratch_;
  // Members are initialised in this order: the path needs scratch_, and the variable needs the
  // path. The 150 characters alone exceed the 108 bytes that a Unix socket address holds on Linux.
  std::filesystem::path runtime_directory_ = scratch_.native(std::string(150, 'r'));
  test::ScopedVariable runtime_{"XDG_RUNTIME_DIR", runtime_directory_.string()};
};

TEST_F(WindowClasses, CarryMessagesAndAnswersBetweenPrograms) {
  test::ChildProcess owner([](const test::Rendezvous&) {
    WindowClass window = *WindowClass::Register(kClass);
    std::string log;
    bool raised = false;
    // The log outlives a single message, so an answer also shows what came before it. Raising the
    // window ends the loop below, and with it the registration.
    const auto handler = [&](const Message& message) {
      raised = message.number == kRaiseWindowMessage;
      for (const std::string& text : message.texts) log += text + "|";
      return Answer{message.number - message.wparam, log};
    };
    while (!raised) ASSERT_TRUE(window.DispatchMessage(handler, test::kProcessTimeout).ok());
  });
  // Another spelling of the name finds the same class, so case does not matter.
  ASSERT_TRUE(WaitForWindow("TOVSPELL", test::kProcessTimeout).ok());
  EXPECT_EQ(WindowClass::Register(kClass).error(), DosError::kSharingViolation);

  EXPECT_TRUE(PostMessage(kClass, {1, 0, {"posted"}}).ok());
  // The value is 100 - 600 = -500, so it must travel with its sign. The buffer begins with the
  // posted text, which shows that messages arrive in order, and the bare | stands for the empty
  // text.
  const Answer answer = *SendMessage(kClass, {100, 600, {"", "word"}}, test::kProcessTimeout);
  EXPECT_EQ(answer.value, -500);
  EXPECT_EQ(answer.buffer, "posted||word|");
  // A text of 70000 characters is refused before the owner sees it, or the answer would not be
  // this error.
  EXPECT_EQ(SendMessage(kClass, {1, 0, {std::string(70000, 'x')}}).error(),
            DosError::kInvalidParameter);

  EXPECT_TRUE(RaiseWindow(kClass).ok());
  EXPECT_TRUE(WaitForWindowToClose(kClass, test::kProcessTimeout).ok());
  EXPECT_EQ(owner.Wait(), 0);
}

TEST_F(WindowClasses, ReportAMissingOrSilentOwner) {
  EXPECT_FALSE(WindowExists(kClass));
  EXPECT_EQ(SendMessage(kClass, {}).error(), DosError::kPeerGone);
  EXPECT_EQ(RaiseWindow(kClass).error(), DosError::kPeerGone);
  EXPECT_EQ(WaitForWindow(kClass, 5ms).error(), DosError::kTimedOut);

  // The class now exists, but nothing dispatches its messages until the end of the test, so a
  // sender runs into its timeout.
  WindowClass window = *WindowClass::Register(kClass);
  const auto handler = [](const Message&) { return Answer(); };
  EXPECT_EQ(window.DispatchMessage(handler).error(), DosError::kTimedOut);
  EXPECT_EQ(SendMessage(kClass, {}, 5ms).error(), DosError::kTimedOut);
  EXPECT_EQ(WaitForWindowToClose(kClass, 5ms).error(), DosError::kTimedOut);

  // The unanswered message is still waiting, and makes the descriptor readable without any delay.
  pollfd request = {.fd = window.descriptor(), .events = POLLIN};
  EXPECT_EQ(poll(&request, 1, 0), 1);
  EXPECT_TRUE(window.DispatchMessage(handler).ok());  // Its sender has given up.
}

TEST_F(WindowClasses, AreFreeAgainWhenTheOwnerDiesOverAMessage) {
  test::ChildProcess owner([](const test::Rendezvous& parent) {
    WindowClass window = *WindowClass::Register(kClass);
    parent.Signal();
    // Exits in the middle of a message, without an answer and without running destructors. The
    // sender must learn that its peer is gone instead of waiting out the timeout.
    const auto crash = [](const Message&) -> Answer { _exit(0); };
    window.DispatchMessage(crash, test::kProcessTimeout).IgnoreError();
  });
  ASSERT_TRUE(owner.Await());
  EXPECT_EQ(SendMessage(kClass, {}, test::kProcessTimeout).error(), DosError::kPeerGone);
  owner.Kill();
  EXPECT_FALSE(WindowExists(kClass));
  EXPECT_EQ(PostMessage(kClass, {}).error(), DosError::kPeerGone);

  // The name must be free although the dead owner never gave it back. Posting then succeeds with
  // nobody dispatching, since it waits for no answer.
  const WindowClass successor = *WindowClass::Register(kClass);
  EXPECT_TRUE(PostMessage(kClass, {}).ok());
}

TEST_F(WindowClasses, RefuseBadNamesAndADirectoryThatOthersCanEnter) {
  for (const char* name : {"", "../X", "A.lock"}) {
    EXPECT_EQ(WindowClass::Register(name).error(), DosError::kInvalidParameter) << name;
  }
  // The temporary registration ends with this statement, but leaves its entry in the runtime
  // directory. That entry is the one opened to everybody next.
  ASSERT_TRUE(WindowClass::Register(kClass).ok());
  std::filesystem::permissions(runtime_directory_ / test::ListNames(runtime_directory_).front(),
                               std::filesystem::perms::all);
  EXPECT_EQ(WindowClass::Register(kClass).error(), DosError::kAccessDenied);
}

}  // namespace
}  // namespace qx::platform
