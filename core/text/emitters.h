// Writing names and values so that none of them can change what a statement does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/arguments.h"
#include "core/text/expansion.h"

namespace qx::core {

// An LMBCS text in the database's code page. A null or malformed one is bad data.
std::optional<std::string> ConvertForOutput(Expansion& expansion, const char* text);

// Writes a text that is in the database's code page, between quotes unless `quote` is NUL.
void CoreEmitText(Expansion& expansion, std::string_view text, char quote = '\0');

// Converts a name and quotes it by its class. An identifier without quotes is bad data unless it
// holds only letters, digits, "_$#@." and bytes from 0x80.
void CoreEmitIdentifier(Expansion& expansion, const term::Name& name);

// Writes a value as an SQL literal. A type that has no standard class is bad data.
void CoreEmitValue(Expansion& expansion, const term::Literal& literal);

}  // namespace qx::core
