/*
 * Holds the status of a call and, at its end, turns it into a return code and a stored last error.
 * Frames form a stack: a new one becomes the engine's current frame and its destructor puts the
 * outer one back, so they must end in the reverse order of their making.
 */
#include "paradox/driver/status_frame.h"

#include <utility>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/driver_state.h"
#include "paradox/driver/format.h"
#include "paradox/driver/system_services.h"
#include "platform/lmbcs.h"

namespace qx::paradox {
namespace {

constexpr size_t kLongestMessage = 511;

PxStatusFrame* innermost = nullptr;

// Counts characters, not bytes, and cuts where TakeLmbcs has stopped, so no character is split.
std::string_view FirstCharacters(std::string_view lmbcs, size_t count, uint8_t group) {
  std::string_view rest = lmbcs;
  while (count > 0 && platform::TakeLmbcs(rest, group)) --count;
  return lmbcs.substr(0, lmbcs.size() - rest.size());
}

std::string MessageOf(const PdxStatusFrame& frame, const PdxDriverState& driver) {
  if (!driver.messages.is_loaded()) return frame.text();
  const std::string format = driver.converter().ToLmbcs(driver.messages.StatusText(frame.status()));
  return PdxFormatText(kLongestMessage, format, {frame.text()});
}

void Record(PdxStatusFrame& frame, PdxDriverState& driver, int16_t code) {
  LastError& error = driver.last_error;
  error.time = CurrentDateTime();
  error.return_code = code;
  // For example, kKeyViolation gives 294 - 256 = 38.
  error.message_number = static_cast<int16_t>(MessageNumberOf(frame.status()));
  error.message.Reset();
  // If memory runs out here, the message stays empty but the time, code and number are kept. The
  // frame already has a status, so kNoMemory does not replace it.
  frame.Attempt([&] {
    const std::string message = MessageOf(frame, driver);
    if (!message.empty()) error.message = HostBlock::CopyText(frame.host(), message, kTextKind);
  });
}

}  // namespace

PdxStatusFrame::PdxStatusFrame(DriverObject& object)
    : object_(object), engine_{.host = object.host}, outer_(std::exchange(innermost, &engine_)) {
  PxSetStatusFrame(innermost);
}

PdxStatusFrame::~PdxStatusFrame() {
  innermost = outer_;
  PxSetStatusFrame(innermost);
}

bool PdxStatusFrame::Fail(PdxStatus status, std::string_view text) {
  const PdxDriverState* state = driver();
  // Without an open instance there is no converter, and the text is taken as it stands.
  if (text.empty() || state == nullptr) return FailWithLmbcs(status, text);
  return FailWithLmbcs(status, state->converter().ToLmbcs(text.substr(0, kLongestFrameText)));
}

bool PdxStatusFrame::FailWithLmbcs(PdxStatus status, std::string_view text) {
  // ok() also looks at the engine's status, so a refusal noted there first is not overwritten.
  if (ok()) {
    status_ = status;
    text_ = FirstCharacters(text, kLongestFrameText, static_cast<uint8_t>(host().lmbcs_group));
  }
  return false;
}

void PdxStatusFrame::Clear() {
  status_ = PdxStatus::kNone;
  engine_.status = 0;
  text_.clear();
}

int16_t PdxEndCall(PdxStatusFrame& frame) {
  int16_t code = PdxLookupReturnCode(frame.status());
  if (code != RC_OK && code != RC_END_OF_DATA) {
    if (PdxDriverState* driver = frame.driver()) {
      Record(frame, *driver, code);
    } else {
      code = RC_NOT_SUPPORTED;
    }
  }
  frame.Clear();
  return code;
}

}  // namespace qx::paradox
