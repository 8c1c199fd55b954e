// UCS-2, in which TDS 7.x sends texts: two bytes a character, the low one first.
//
// The server keeps its texts in iso_1, whose 256 characters are the first 256 of UCS-2, so a text
// goes from one to the other and back without loss.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"

namespace qx::tds {

void AppendUcs2(Bytes& bytes, std::string_view iso_1);

// Nothing if the count of bytes is odd or a character lies beyond iso_1.
std::optional<std::string> Iso1FromUcs2(ByteView ucs2);

// UTF-16, with its surrogate pairs, as UTF-8. Nothing for an odd count or a lone surrogate.
std::optional<std::string> Utf8FromUtf16(ByteView utf16);

}  // namespace qx::tds
