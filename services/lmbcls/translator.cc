#include "services/lmbcls/translator.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// Converts single bytes from `count` up to the first that the table has no single byte for.
inline size_t ConvertEach(const Translator::SingleBytes& table, const char* in, char* out,
                          size_t count, size_t limit) {
  if (out == nullptr) {
    while (count < limit && table[static_cast<uint8_t>(in[count])] != 0) ++count;
    return count;
  }
  for (; count < limit; ++count) {
    const uint8_t converted = table[static_cast<uint8_t>(in[count])];
    if (converted == 0) break;
    out[count] = static_cast<char>(converted);
  }
  return count;
}

#if defined(__SSE2__)

// Fewer than 16 bytes, with a pair of overlapping moves of the widest size that fits.
inline void CopyShort(char* out, const char* in, size_t count) {
  const auto pair = [&]<typename Word>(Word) {
    Word first;
    Word last;
    std::memcpy(&first, in, sizeof(Word));
    std::memcpy(&last, in + count - sizeof(Word), sizeof(Word));
    std::memcpy(out, &first, sizeof(Word));
    std::memcpy(out + count - sizeof(Word), &last, sizeof(Word));
  };
  if (count >= sizeof(uint64_t)) {
    pair(uint64_t{});
  } else if (count >= sizeof(uint32_t)) {
    pair(uint32_t{});
  } else if (count >= sizeof(uint16_t)) {
    pair(uint16_t{});
  } else if (count == 1) {
    out[0] = in[0];
  }
}

// Copies the run of unchanged bytes from `count` on, 16 at a time; the first byte after it comes
// from the mask. A last block of fewer than 16 is tested as the 16 bytes that end at `limit`,
// which needs `limit` to be at least 16.
inline size_t CopyUnchanged(const UnchangedRanges& ranges, const char* in, char* out, size_t count,
                            size_t limit) {
  for (; limit - count >= kBlock; count += kBlock) {
    const unsigned unchanged = ranges.Mask(in + count);
    if (unchanged != 0xFFFF) {
      const auto run = static_cast<size_t>(std::countr_one(unchanged));
      if (out != nullptr) CopyShort(out + count, in + count, run);
      return count + run;
    }
    if (out != nullptr) std::memcpy(out + count, in + count, kBlock);
  }
  const size_t left = limit - count;
  if (left == 0) return count;
  const unsigned unchanged = ranges.Mask(in + limit - kBlock);
  if (unchanged == 0xFFFF) {
    if (out != nullptr) std::memcpy(out + limit - kBlock, in + limit - kBlock, kBlock);
    return limit;
  }
  const auto run =
      std::min<size_t>(static_cast<size_t>(std::countr_one(unchanged >> (kBlock - left))), left);
  if (out != nullptr) CopyShort(out + count, in + count, run);
  return count + run;
}

// The single bytes of a text of at least 16, with the runs of unchanged ones copied a block at a
// time. A function of its own, which the plain loop jumps to, so that it keeps its lean frame.
[[gnu::noinline]] void TakeInBlocks(const Translator::SingleBytes& table,
                                    const Translator::UnchangedBytes& unchanged,
                                    std::string_view& source, char* out, size_t limit,
                                    size_t& length) {
  const UnchangedRanges ranges(unchanged.ranges);
  const char* const in = source.data();
  size_t count = 0;
  while (true) {
    count = CopyUnchanged(ranges, in, out, count, limit);
    if (count == limit) break;
    const uint8_t converted = table[static_cast<uint8_t>(in[count])];
    if (converted == 0) break;
    if (out != nullptr) out[count] = static_cast<char>(converted);
    ++count;
  }
  source.remove_prefix(count);
  length += count;
}

#endif

// Converts the leading bytes that `table` turns into one byte each, which is all of most texts.
// Most of those stay as they are, and where the bytes are enough to fill a block, runs of those
// are tested and copied 16 at a time.
void TakeSingleBytes(const Translator::SingleBytes& table,
                     [[maybe_unused]] const Translator::UnchangedBytes& unchanged,
                     std::string_view& source, Destination destination, size_t& length) {
  const size_t limit = std::min(source.size(), destination.capacity - length);
  char* const out = destination.data != nullptr ? destination.data + length : nullptr;
#if defined(__SSE2__)
  if (limit >= kBlock && !unchanged.is_empty) {
    return TakeInBlocks(table, unchanged, source, out, limit, length);
  }
#endif
  const size_t count = ConvertEach(table, source.data(), out, 0, limit);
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
  unchanged_lmbcs_ = UnchangedBytes(single_lmbcs_);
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
  unchanged_native_ = UnchangedBytes(single_native_);
}

Translator::UnchangedBytes::UnchangedBytes(const SingleBytes& table) {
  struct Run {
    size_t first = 0;
    size_t size = 0;
  };
  const auto longest_in = [&](size_t begin, size_t end) {
    Run longest;
    Run current{begin, 0};
    for (size_t byte = begin; byte < end; ++byte) {
      if (table[byte] != byte) {
        current = {byte + 1, 0};
        continue;
      }
      if (++current.size > longest.size) longest = current;
    }
    return longest;
  };
  constexpr size_t kHighHalf = 0x80;
  Run low = longest_in(1, kHighHalf);
  Run high = longest_in(kHighHalf, kByteValues);
  if (low.size == 0) low = high;
  if (high.size == 0) high = low;
  is_empty = low.size == 0;
  if (is_empty) return;
  ranges[0].fill(static_cast<uint8_t>(low.first));
  ranges[1].fill(static_cast<uint8_t>(low.size - 1));
  ranges[2].fill(static_cast<uint8_t>(high.first));
  ranges[3].fill(static_cast<uint8_t>(high.size - 1));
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
    TakeSingleBytes(single_lmbcs_, unchanged_lmbcs_, source, destination, done.length);
    if (source.empty()) break;
    const std::optional<Spelling> character = TakeNative(source);
    done.complete = character && Put(*character, destination, done.length);
  }
  return done;
}

Translation Translator::ToNative(std::string_view source, Destination destination) const {
  Translation done;
  while (done.complete) {
    TakeSingleBytes(single_native_, unchanged_native_, source, destination, done.length);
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
