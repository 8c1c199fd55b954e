#include "core/text/converter.h"

#include <algorithm>

#include "support/lmbcs/client.h"

namespace qx::core {
namespace {

constexpr size_t kLongestCharacter = 3;

}  // namespace

void Converter::Destroy::operator()(TranslatorHandle* translator) const { LmbDestroy(&translator); }

std::optional<Converter> Converter::Make(const HostServices& host, uint16_t code_page,
                                         uint16_t group, char substitute) {
  CharContext* context = nullptr;
  if (LmbContextConstruct(&host, &context) != CHS_OK) return std::nullopt;
  TranslatorHandle* translator = nullptr;
  const CharStatus status = LmbConstruct(
      context, code_page, group, static_cast<uint8_t>(substitute), CHS_FLAG_MODE_1, &translator);
  LmbContextDestroy(&context);
  if (status != CHS_OK) return std::nullopt;
  Converter converter;
  converter.translator_.reset(translator);
  return converter;
}

uint16_t Converter::code_page() const {
  uint16_t value = 0;
  if (translator_) LmbGetCodePage(translator_.get(), &value);
  return value;
}

uint16_t Converter::group() const {
  uint16_t value = 0;
  if (translator_) LmbGetGroup(translator_.get(), &value);
  return value;
}

std::optional<std::string> Converter::ToNative(const char* lmbcs) const {
  // No character is longer in a code page than in LMBCS.
  std::string text = lmbcs;
  if (!translator_ || text.empty()) return text;
  uint16_t length = 0;
  if (LmbTransLmbcsToNative(translator_.get(), lmbcs, Clamped(text.size() + 1), text.data(),
                            &length, nullptr) != CHS_OK) {
    return std::nullopt;
  }
  text.resize(length);
  return text;
}

std::optional<std::string> Converter::ToLmbcs(std::string_view native) const {
  std::string text;
  return Translate(native, text) ? std::optional(std::move(text)) : std::nullopt;
}

std::string Converter::ToReadable(std::string_view native) const {
  std::string text;
  Translate(native, text);
  return text;
}

bool Converter::CopyAsItIs(std::string_view native, std::span<char> buffer, size_t& length) {
  native = native.substr(0, native.find('\0'));
  length = native.copy(buffer.data(), buffer.size() - 1);
  buffer[length] = '\0';
  return length == native.size();
}

bool Converter::Translate(std::string_view native, std::string& text) const {
  text.resize(native.size() * kLongestCharacter + 1);
  size_t length = 0;
  const bool whole = Translate(native, text, length);
  text.resize(length);
  return whole;
}

}  // namespace qx::core
