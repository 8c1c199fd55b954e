#include "services/lmbcls/translator.h"

#include <algorithm>
#include <string>

#include "platform/lmbcs.h"

namespace qx::lmbcls {
namespace {

using platform::LmbcsCode;
using Spelling = Translator::Spelling;

constexpr uint16_t kDefaultSubstitute = '?';
constexpr uint8_t kFirstTrailByte = 0x40;

Spelling SpellNative(uint16_t native) {
  const auto low = static_cast<char>(native);
  if (native <= 0xFF) return {{low}, 1};
  return {{static_cast<char>(native >> 8), low}, 2};
}

// Adds a character to the destination, whole or not at all.
inline bool Put(const Spelling& character, Destination destination, size_t& length) {
  if (character.size > destination.capacity - length) return false;
  if (destination.data != nullptr) {
    for (size_t i = 0; i < character.size; ++i) destination.data[length + i] = character.bytes[i];
  }
  length += character.size;
  return true;
}

// Converts the leading bytes that `table` turns into one byte each, which is all of most texts.
void TakeSingleBytes(const std::array<uint8_t, 0x100>& table, std::string_view& source,
                     Destination destination, size_t& length) {
  const size_t limit = std::min(source.size(), destination.capacity - length);
  const char* const in = source.data();
  char* const out = destination.data != nullptr ? destination.data + length : nullptr;
  size_t count = 0;
  if (out == nullptr) {
    while (count < limit && table[static_cast<uint8_t>(in[count])] != 0) ++count;
  } else {
    for (; count < limit; ++count) {
      const uint8_t converted = table[static_cast<uint8_t>(in[count])];
      if (converted == 0) break;
      out[count] = static_cast<char>(converted);
    }
  }
  source.remove_prefix(count);
  length += count;
}

}  // namespace

Translator::Translator(const platform::CharMap& map, uint8_t group, uint16_t substitute)
    : map_(map),
      group_(group),
      substitute_(substitute != 0 && map.ToLmbcs(substitute) ? substitute : kDefaultSubstitute),
      lmbcs_substitute_(Spell(map.ToLmbcs(substitute_).value())) {
  FillLmbcsTables();
  FillNativeTables();
}

void Translator::FillLmbcsTables() {
  for (uint16_t byte = 1; byte < kByteValues; ++byte) {
    if (map_.IsLeadByte(static_cast<uint8_t>(byte))) {
      for (uint16_t trail = kFirstTrailByte; trail < kByteValues; ++trail) {
        const auto native = static_cast<uint16_t>(byte << 8 | trail);
        double_bytes_[native] = map_.ToUnicode(native).has_value();
      }
      continue;
    }
    const std::optional<LmbcsCode> code = map_.ToLmbcs(byte);
    const Spelling spelling = code ? Spell(*code) : lmbcs_substitute_;
    lmbcs_of_byte_[byte] = spelling;
    if (spelling.size == 1) single_lmbcs_[byte] = static_cast<uint8_t>(spelling.bytes[0]);
  }
}

void Translator::FillNativeTables() {
  for (uint16_t byte = 1; byte < kByteValues; ++byte) {
    for (uint8_t group = 0; group < kSingleByteGroups; ++group) {
      native_of_code_[group][byte] = map_.FromLmbcs({group, byte}).value_or(kNoNative);
    }
    const auto character = static_cast<char>(byte);
    std::string_view text(&character, 1);
    const std::optional<LmbcsCode> code = platform::TakeLmbcs(text, group_);
    const uint16_t native = code ? NativeOf(*code) : kNoNative;
    if (native < kByteValues) single_native_[byte] = static_cast<uint8_t>(native);
  }
}

Spelling Translator::Spell(LmbcsCode code) const {
  std::string text;  // Too short to need the heap.
  platform::AppendLmbcs(text, code, group_);
  Spelling spelling;
  spelling.size = static_cast<uint8_t>(text.copy(spelling.bytes.data(), spelling.bytes.size()));
  return spelling;
}

uint16_t Translator::NativeOf(LmbcsCode code) const {
  if (code.group < kSingleByteGroups) return native_of_code_[code.group][code.value];
  if (code.group == platform::kGroupCp932 && double_bytes_[code.value]) return code.value;
  return map_.FromLmbcs(code).value_or(kNoNative);
}

std::optional<Spelling> Translator::TakeNative(std::string_view& source) const {
  const Spelling& single = lmbcs_of_byte_[static_cast<uint8_t>(source.front())];
  // A lead byte does not swallow what cannot be its trail, such as the quote that ends a literal.
  const bool lacks_trail = source.size() > 1 && static_cast<uint8_t>(source[1]) < kFirstTrailByte;
  if (single.size > 0 || lacks_trail) {
    source.remove_prefix(1);
    return single.size > 0 ? single : lmbcs_substitute_;
  }
  const std::optional<uint16_t> native = map_.Take(source);
  if (!native) return std::nullopt;
  return double_bytes_[*native] ? Spell({platform::kGroupCp932, *native}) : lmbcs_substitute_;
}

Translation Translator::ToLmbcs(std::string_view source, Destination destination) const {
  Translation done;
  while (done.complete) {
    TakeSingleBytes(single_lmbcs_, source, destination, done.length);
    if (source.empty()) break;
    const std::optional<Spelling> character = TakeNative(source);
    done.complete = character && Put(*character, destination, done.length);
  }
  return done;
}

Translation Translator::ToNative(std::string_view source, Destination destination) const {
  Translation done;
  while (done.complete) {
    TakeSingleBytes(single_native_, source, destination, done.length);
    if (source.empty()) break;
    const std::optional<LmbcsCode> code = platform::TakeLmbcs(source, group_);
    const uint16_t native = code ? NativeOf(*code) : kNoNative;
    const Spelling character = SpellNative(native != kNoNative ? native : substitute_);
    done.complete = code && Put(character, destination, done.length);
    if (done.complete && native == kNoNative) ++done.substituted;
  }
  return done;
}

size_t Translator::Count(std::string_view text) const {
  size_t count = 0;
  while (platform::TakeLmbcs(text, group_)) ++count;
  return count;
}

}  // namespace qx::lmbcls
