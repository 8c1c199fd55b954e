// Fields of files and messages, read and written one at a time with their bounds checked.
//
// There are two ways in. ReadLe and its kin take a field at a known offset of a buffer whose size
// the caller has already made sure of: a field outside it is a bug, and stops the program.
// ByteReader walks bytes that nobody has checked yet: running off their end is an ordinary failure.

#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace qx {

using Bytes = std::vector<std::byte>;
using ByteView = std::span<const std::byte>;
using ByteSpan = std::span<std::byte>;

inline ByteView AsBytes(std::string_view text) { return std::as_bytes(std::span(text)); }

inline std::string_view AsText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Whether `count` bytes at `offset` lie within `bytes`. Safe for any values.
constexpr bool Holds(ByteView bytes, size_t offset, size_t count) {
  return offset <= bytes.size() && count <= bytes.size() - offset;
}

// An integer or floating-point number of a fixed width.
template <typename T>
concept Field = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

namespace bytes_internal {

template <std::endian kOrder, size_t kSize>
constexpr void ToOrFromNative(std::array<std::byte, kSize>& raw) {
  if constexpr (kOrder != std::endian::native) {
    // Unrolled, this becomes a single instruction.
#pragma GCC unroll 4
    for (size_t i = 0; i < kSize / 2; ++i) std::swap(raw[i], raw[kSize - 1 - i]);
  }
}

template <std::endian kOrder, Field T>
T Read(ByteView bytes, size_t offset) {
  if (!Holds(bytes, offset, sizeof(T))) std::abort();
  std::array<std::byte, sizeof(T)> raw;
  std::memcpy(raw.data(), bytes.data() + offset, sizeof(T));
  ToOrFromNative<kOrder>(raw);
  return std::bit_cast<T>(raw);
}

template <std::endian kOrder, Field T>
void Write(ByteSpan bytes, size_t offset, T value) {
  if (!Holds(bytes, offset, sizeof(T))) std::abort();
  auto raw = std::bit_cast<std::array<std::byte, sizeof(T)>>(value);
  ToOrFromNative<kOrder>(raw);
  std::memcpy(bytes.data() + offset, raw.data(), sizeof(T));
}

}  // namespace bytes_internal

template <Field T>
T ReadLe(ByteView bytes, size_t offset) {
  return bytes_internal::Read<std::endian::little, T>(bytes, offset);
}

template <Field T>
T ReadBe(ByteView bytes, size_t offset) {
  return bytes_internal::Read<std::endian::big, T>(bytes, offset);
}

// An unsigned field whose width, up to eight bytes, is known only when the program runs.
inline uint64_t ReadLeUnsigned(ByteView bytes, size_t offset, size_t width) {
  if (width > sizeof(uint64_t) || !Holds(bytes, offset, width)) std::abort();
  uint64_t value = 0;
  for (size_t i = width; i-- > 0;) {
    value = value << 8 | std::to_integer<uint64_t>(bytes[offset + i]);
  }
  return value;
}

// The writers never deduce the field's type: its width belongs to the format, not to the value.

template <Field T>
void WriteLe(ByteSpan bytes, size_t offset, std::type_identity_t<T> value) {
  bytes_internal::Write<std::endian::little, T>(bytes, offset, value);
}

template <Field T>
void WriteBe(ByteSpan bytes, size_t offset, std::type_identity_t<T> value) {
  bytes_internal::Write<std::endian::big, T>(bytes, offset, value);
}

template <Field T>
void AppendLe(Bytes& bytes, std::type_identity_t<T> value) {
  bytes.resize(bytes.size() + sizeof(T));
  WriteLe<T>(bytes, bytes.size() - sizeof(T), value);
}

template <Field T>
void AppendBe(Bytes& bytes, std::type_identity_t<T> value) {
  bytes.resize(bytes.size() + sizeof(T));
  WriteBe<T>(bytes, bytes.size() - sizeof(T), value);
}

// Copies `from` to the start of `to`, which must hold it. They may overlap.
inline void CopyBytes(ByteView from, ByteSpan to) {
  if (from.size() > to.size()) std::abort();
  if (!from.empty()) std::memmove(to.data(), from.data(), from.size());
}

inline void Append(Bytes& bytes, ByteView more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// Reads fields in sequence. Once a read has gone past the end, it and all later reads give zero or
// nothing and ok() is false, so a parser can read a whole record and then ask once.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }

  template <Field T>
  T Le() {
    const ByteView field = Take(sizeof(T));
    return ok_ ? ReadLe<T>(field, 0) : T{};
  }

  template <Field T>
  T Be() {
    const ByteView field = Take(sizeof(T));
    return ok_ ? ReadBe<T>(field, 0) : T{};
  }

  ByteView Take(size_t count) {
    if (!ok_ || count > remaining()) return Fail();
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  // A text up to its NUL, which is consumed too.
  std::string_view TakeText() {
    const std::string_view rest = AsText(bytes_.subspan(position_));
    const size_t length = rest.find('\0');
    if (length == std::string_view::npos) return AsText(Fail());
    position_ += length + 1;
    return rest.substr(0, length);
  }

  void Skip(size_t count) { Take(count); }

  void Seek(size_t position) {
    if (ok_ && position <= bytes_.size()) {
      position_ = position;
    } else {
      Fail();
    }
  }

 private:
  ByteView Fail() {
    ok_ = false;
    position_ = bytes_.size();
    return {};
  }

  ByteView bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace qx
