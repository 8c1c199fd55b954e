// LMBCLS: the translator module that serves CHARSVC for every code page of the character maps.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <string_view>
#include <type_traits>

#include "platform/charmap.h"
#include "platform/lmbcs.h"
#include "quarrix/char_services.h"
#include "quarrix/char_translators.h"
#include "services/lmbcls/translator.h"
#include "support/kit/guard.h"

namespace qx::lmbcls {
namespace {

constexpr size_t kMaxSize = std::numeric_limits<uint16_t>::max();

static_assert(sizeof(Translator) <= kMaxSize && std::is_trivially_destructible_v<Translator>);

const Translator& TranslatorIn(void* data) { return *static_cast<const Translator*>(data); }

std::string_view TextUpToNul(const char* text, size_t size) {
  if (text == nullptr) return {};
  return {text, strnlen(text, size)};
}

int16_t Report(const Translation& translation, uint16_t* length) {
  if (length != nullptr) *length = static_cast<uint16_t>(translation.length);
  return translation.complete ? 1 : 0;
}

bool Overlaps(std::string_view source, Destination destination) {
  const std::less<const char*> before;
  return destination.data != nullptr && before(destination.data, source.data() + source.size()) &&
         before(source.data(), destination.data + destination.capacity);
}

// LMBCS can be longer than its source, and would overwrite what has yet to be read. This is a
// function of its own so that other calls do not pay for the large frame.
[[gnu::noinline]] Translation ToLmbcsFromCopy(const Translator& translator, std::string_view source,
                                              Destination destination) {
  std::array<char, kMaxSize> copy;
  return translator.ToLmbcs({copy.data(), source.copy(copy.data(), copy.size())}, destination);
}

int16_t GetData(uint16_t code_page, uint16_t group, uint16_t option, uint16_t /*mode*/,
                void* buffer, uint16_t* size, uint16_t* /*reserved*/) {
  const platform::CharMap* map = platform::CharMap::ForCodePage(code_page);
  if (map == nullptr || (buffer != nullptr && *size < sizeof(Translator))) return 0;
  *size = sizeof(Translator);
  // Under a number that is no group, every character is written with its group byte.
  const uint8_t group_byte = group <= 0xFF ? static_cast<uint8_t>(group) : platform::kGroupAscii;
  if (buffer != nullptr) ::new (buffer) Translator(*map, group_byte, option);
  return 1;
}

void ReleaseData(void* /*data*/) {}

int16_t ToNative(void* data, const char* source, char* destination, uint16_t capacity,
                 uint16_t* length, uint16_t* substituted) {
  const size_t room = destination != nullptr ? std::min(capacity, CHS_MAX_LENGTH) : CHS_MAX_LENGTH;
  const Translation translation = source != nullptr
                                      ? TranslatorIn(data).ToNative(source, {destination, room})
                                      : Translation{.complete = false};
  if (destination != nullptr && translation.length < capacity) {
    destination[translation.length] = '\0';
  }
  if (substituted != nullptr) *substituted = static_cast<uint16_t>(translation.substituted);
  return Report(translation, length);
}

// The conversion in general. Out of line, so that the copy of a short text needs no frame.
[[gnu::noinline]] int16_t ConvertToLmbcs(void* data, const char* source, uint16_t source_length,
                                         char* destination, uint16_t size, uint16_t* length) {
  const bool lacks_source = source == nullptr && source_length > 0;
  if (destination != nullptr && size == 0) return Report({.complete = false}, length);

  const std::string_view text = TextUpToNul(source, source_length);
  const Destination room{destination, destination != nullptr ? size - 1U : CHS_MAX_LENGTH};
  Translation translation = Overlaps(text, room) ? ToLmbcsFromCopy(TranslatorIn(data), text, room)
                                                 : TranslatorIn(data).ToLmbcs(text, room);
  if (destination != nullptr) destination[translation.length] = '\0';
  if (lacks_source) translation.complete = false;
  return Report(translation, length);
}

int16_t ToLmbcs(void* data, const char* source, uint16_t source_length, char* destination,
                uint16_t size, uint16_t* length) {
  // A short text that holds no NUL and fits, the usual case, is copied before any measuring.
  if (source != nullptr && destination != nullptr && source_length < size &&
      TranslatorIn(data).CopyIfUnchangedToLmbcs(source, source_length, destination)) {
    destination[source_length] = '\0';
    return Report({.length = source_length}, length);
  }
  return ConvertToLmbcs(data, source, source_length, destination, size, length);
}

uint16_t Count(void* data, const char* text, uint16_t size) {
  return static_cast<uint16_t>(TranslatorIn(data).Count(TextUpToNul(text, size)));
}

const TranslatorOps* Operations() {
  static constexpr TranslatorOps kOperations = {GetData, ReleaseData, ToNative, ToLmbcs, Count};
  return &kOperations;
}

}  // namespace
}  // namespace qx::lmbcls

QX_DEFINE_MODULE(&qx::lmbcls::Operations)
