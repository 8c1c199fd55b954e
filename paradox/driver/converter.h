// Conversion between the host's LMBCS and one native code page.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/lmbcs.h"
#include "quarrix/char_services.h"

namespace qx::paradox {

// No text is converted to a native one that is longer than this.
inline constexpr size_t kLongestNativeText = 511;

struct NativeText {
  std::string text;       // As many whole characters as fit.
  bool complete = false;  // It is all there.
  bool exact = false;     // It is, and no "?" stands in for a character that the code page lacks.
};

// Refers to a translator of CHARSVC, which CodePages owns.
class Converter {
 public:
  Converter() = default;
  explicit Converter(TranslatorHandle* translator) : translator_(translator) {}

  bool operator==(const Converter&) const = default;

  // At most `limit` bytes. A null text is an empty one.
  NativeText ToNative(const char* lmbcs, size_t limit) const;

  // Stores the text and a NUL, and gives its length; nothing if it is malformed or does not fit. A
  // null buffer only measures.
  std::optional<size_t> ToLmbcs(std::string_view native, std::span<char> buffer) const;

  // For names and messages: as much as can be converted. Without a translator, the text as it is.
  std::string ToLmbcs(std::string_view native) const;

 private:
  TranslatorHandle* translator_ = nullptr;
};

// A buffer of this size holds any native text of `length` bytes as LMBCS.
constexpr size_t LmbcsSizeFor(size_t length) {
  return platform::kLongestLmbcsCharacter * length + 1;
}

}  // namespace qx::paradox
