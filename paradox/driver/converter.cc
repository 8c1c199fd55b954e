#include "paradox/driver/converter.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "support/lmbcs/client.h"

namespace qx::paradox {

NativeText Converter::ToNative(const char* lmbcs, size_t limit) const {
  std::array<char, kLongestNativeText> buffer;
  const auto capacity = static_cast<uint16_t>(std::min(limit, buffer.size()));
  uint16_t length = 0;
  uint16_t substituted = 0;
  const bool complete = LmbTransLmbcsToNative(translator_, lmbcs != nullptr ? lmbcs : "", capacity,
                                              buffer.data(), &length, &substituted) == CHS_OK;
  return {std::string(buffer.data(), length), complete, complete && substituted == 0};
}

std::optional<size_t> Converter::ToLmbcs(std::string_view native, std::span<char> buffer) const {
  uint16_t length = 0;
  const CharStatus status = LmbTransNativeToLmbcs(
      translator_, native.empty() ? "" : native.data(), static_cast<uint16_t>(native.size()),
      static_cast<uint16_t>(buffer.size()), buffer.data(), &length);
  if (status != CHS_OK) return std::nullopt;
  return length;
}

std::string Converter::ToLmbcs(std::string_view native) const {
  if (translator_ == nullptr) return std::string(native);
  std::string text(LmbcsSizeFor(native.size()), '\0');
  ToLmbcs(native, text);
  text.resize(text.find('\0'));
  return text;
}

}  // namespace qx::paradox
