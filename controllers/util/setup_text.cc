/*
 * Finds the value of a key by walking a settings text field by field. CtlFindKey takes the
 * separator from the front of the text, and FieldLength finds where each field ends, stepping by
 * whole characters so that a separator byte inside one does not end the field.
 */
#include "controllers/util/setup_text.h"

#include <algorithm>
#include <cstddef>

#include "controllers/util/text.h"
#include "platform/ascii.h"

namespace qx::ctl {
namespace {

constexpr unsigned char kFirstDoubleByteGroup = 0x10;
constexpr unsigned char kFirstPrintable = 0x20;

size_t CharacterSize(unsigned char first, TextEncoding encoding) {
  if (encoding == TextEncoding::kNative || first >= kFirstPrintable) return 1;
  // A first byte below 0x10 begins a character of two bytes, one from 0x10 to 0x1F a character of
  // three.
  return first < kFirstDoubleByteGroup ? 2 : 3;
}

// The length of the text before the next separator.
size_t FieldLength(std::string_view text, char separator, TextEncoding encoding) {
  size_t length = 0;
  while (length < text.size() && text[length] != separator) {
    length += CharacterSize(text[length], encoding);
  }
  // A character cut off at the end can carry the length past the text.
  return std::min(length, text.size());
}

}  // namespace

std::optional<std::string_view> CtlFindKey(std::string_view text, std::string_view key,
                                           TextEncoding encoding) {
  while (!text.empty()) {
    const char separator = text.front();
    text = WithoutLeadingBlanks(text.substr(1));
    if (text.starts_with(key)) {
      text = WithoutLeadingBlanks(text.substr(key.size()));
      return TrimEnd(text.substr(0, FieldLength(text, separator, encoding)));
    }
    text.remove_prefix(FieldLength(text, separator, encoding));
  }
  return std::nullopt;
}

}  // namespace qx::ctl
