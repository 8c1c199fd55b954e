// What every controller does with the texts of a log-in and of an open.
#pragma once

#include <cstdint>
#include <span>

#include "quarrix/controller.h"

namespace qx::ctl {

// The status of a log-in whose DBCORE is too old, or does not say how old it is.
inline constexpr int16_t kStatusCoreVersion = 22;

// Makes the request's own text its reply.
void CtlReplyWithText(CtlRequest& request);

// Checks DBCORE's date, the value of "BV" in the log-in text, and writes the controller's over it.
// A failure is recorded.
int16_t CtlExchangeDates(CtlRequest& login);

// Makes `text` the reply, after taking the value of "OU" out of it. DBCORE would otherwise make the
// user the default owner of all tables.
void CtlReplyWithoutUser(CtlRequest& request, std::span<char> text);

}  // namespace qx::ctl
