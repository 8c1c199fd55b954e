// Standard output and the signals that end a command. Both become exceptions, so that a database is
// closed in good order however its command ends.
#pragma once

#include <string_view>

namespace qx::qxhost {

// Whoever read the output has gone, as `head` does when it has seen enough. That is no failure.
struct OutputClosed {};

// From now on Ctrl-C, a hang-up and a request to end are only noted. One that is ignored, as under
// nohup, stays ignored.
void CatchSignals();

// Throws std::runtime_error if one of those has come.
void ThrowIfInterrupted();

// Both throw OutputClosed, or std::runtime_error when the output cannot be written.
void Print(std::string_view text);
void FlushOutput();

}  // namespace qx::qxhost
