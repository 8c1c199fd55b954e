// The driver's side of the SQL generator, and the trace of what it writes.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "informix/connection.h"
#include "sqlgen/informix_dialect.h"

// Gives every generated statement of the module to `printer`, behind the prefix "<SQL> ". Null ends
// the trace. Answers 0.
QX_EXPORT int16_t SPY_LOG_PRINT_ADDR(void (*printer)(const char* prefix, const char* statement));

namespace qx::informix {

using Builder = std::function<sqlgen::GenCode(const sqlgen::Dialect&, std::span<char> buffer)>;

// How a slot reports a generator's code other than GEN_BUFFER_FULL.
using Refusal = Failure (*)(sqlgen::GenCode);

// Builds a statement and traces it. By default a refusal has the generator's code as its status,
// and answers RC_GENERAL_FAILURE.
std::string Generate(const IfxConnection& connection, const Builder& build,
                     Refusal refusal = nullptr);

}  // namespace qx::informix
