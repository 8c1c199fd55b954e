// Conversion between LMBCS and one code page, through CHARSVC.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quarrix/char_services.h"
#include "support/lmbcs/client.h"

namespace qx::core {

// CHARSVC must stay bound for as long as this holds a translator.
class Converter {
 public:
  // Holds no translator, and passes texts on as they are.
  Converter() = default;

  // `substitute` stands in for characters that the code page lacks; NUL means '?'.
  static std::optional<Converter> Make(const HostServices& host, uint16_t code_page, uint16_t group,
                                       char substitute);

  explicit operator bool() const { return translator_ != nullptr; }

  // Both are 0 without a translator.
  uint16_t code_page() const;
  uint16_t group() const;

  // Each gives nothing for a text that is too long or ends inside a character. A NUL ends a text.
  std::optional<std::string> ToNative(const char* lmbcs) const;
  std::optional<std::string> ToLmbcs(std::string_view native) const;

  // Writes the text and a NUL into `buffer`, and gives its length; nothing also if it does not fit.
  // Inline, for a fetch converts every text of every row through it.
  std::optional<size_t> ToLmbcs(std::string_view native, std::span<char> buffer) const {
    size_t length = 0;
    return Translate(native, buffer, length) ? std::optional(length) : std::nullopt;
  }

  // For texts that are only shown: what cannot be converted is left out.
  std::string ToReadable(std::string_view native) const;

 private:
  struct Destroy {
    void operator()(TranslatorHandle* translator) const;
  };

  // False if `buffer` got only the first `length` bytes of the text.
  bool Translate(std::string_view native, std::span<char> buffer, size_t& length) const {
    if (buffer.empty()) return false;
    if (!translator_ || native.empty()) return CopyAsItIs(native, buffer, length);
    uint16_t written = 0;
    const CharStatus status =
        LmbTransNativeToLmbcs(translator_.get(), native.data(), Clamped(native.size()),
                              Clamped(buffer.size()), buffer.data(), &written);
    length = written;
    return status == CHS_OK && native.size() <= CHS_MAX_LENGTH;
  }
  // Translate's way without a translator: up to a NUL.
  static bool CopyAsItIs(std::string_view native, std::span<char> buffer, size_t& length);
  static uint16_t Clamped(size_t size) {
    return static_cast<uint16_t>(std::min<size_t>(size, UINT16_MAX));
  }
  bool Translate(std::string_view native, std::string& text) const;

  std::unique_ptr<TranslatorHandle, Destroy> translator_;
};

}  // namespace qx::core
