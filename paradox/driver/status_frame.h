// The state of one call of a slot: its status, and the text that the status message will show.
//
// A function that takes a frame and answers a bool has put its failure there when it answers false.
// The first failure of a call is the one that is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "paradox/driver/status.h"
#include "paradox/engine/memory.h"
#include "quarrix/driver.h"
#include "support/kit/host_memory.h"

namespace qx::paradox {

struct PdxDriverState;

inline constexpr size_t kLongestFrameText = 89;

// While it is the innermost frame, the table engine takes its memory from this call's host and
// reports a refusal here.
class PdxStatusFrame {
 public:
  explicit PdxStatusFrame(DriverObject& object);
  PdxStatusFrame(const PdxStatusFrame&) = delete;
  PdxStatusFrame& operator=(const PdxStatusFrame&) = delete;
  ~PdxStatusFrame();

  DriverObject& object() const { return object_; }
  const HostServices& host() const { return *object_.host; }
  HostMemory memory() const { return HostMemory(host()); }

  // Null unless the instance is open.
  PdxDriverState* driver() const { return memory().Lock<PdxDriverState>(object_.block); }

  PdxStatus status() const {
    return status_ != PdxStatus::kNone ? status_ : static_cast<PdxStatus>(engine_.status);
  }
  bool ok() const { return status() == PdxStatus::kNone; }
  const std::string& text() const { return text_; }  // LMBCS.

  // These set the status unless there is one, and answer false. The first takes a text in the
  // system code page.
  bool Fail(PdxStatus status, std::string_view text = {});
  bool FailWithLmbcs(PdxStatus status, std::string_view text);

  void Clear();

  // Gives a block back to the host through its owner, and notes a refusal.
  template <typename Owner>
  void Release(Owner&& owner) {
    if (!owner.Reset()) Fail(PdxStatus::kReleaseFailed);
  }

  // Runs `work`, for which running out of memory is a status like any other.
  template <typename Work>
  bool Attempt(Work work) {
    try {
      work();
    } catch (const std::bad_alloc&) {
      Fail(PdxStatus::kNoMemory);
    }
    return ok();
  }

 private:
  DriverObject& object_;
  PxStatusFrame engine_;
  PxStatusFrame* outer_;
  PdxStatus status_ = PdxStatus::kNone;
  std::string text_;
};

// Turns the status into a return code, keeps a failure for GET_LAST_ERROR, and clears the frame.
// Without an instance to keep it, any failure is RC_NOT_SUPPORTED.
int16_t PdxEndCall(PdxStatusFrame& frame);

// Runs the body of a slot, which takes the frame and the instance, and gives the return code.
template <typename Body>
int16_t RunCall(DriverObject& object, Body body) {
  PdxStatusFrame frame(object);
  PdxDriverState* driver = frame.driver();
  if (driver == nullptr) return RC_NOT_SUPPORTED;
  return frame.Attempt([&] { body(frame, *driver); }) ? RC_OK : PdxEndCall(frame);
}

}  // namespace qx::paradox
