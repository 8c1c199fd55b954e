// Testing and copying 16 bytes at a time, where SSE2 is there, the bytes that a conversion leaves
// as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qx::lmbcls {

// Two ranges of bytes, each byte of a range repeated 16 times: the first byte of the low range,
// its last less its first, and the same of the high range.
using RangeBytes = std::array<std::array<uint8_t, 16>, 4>;

#if defined(__SSE2__)

inline constexpr size_t kBlock = 16;

// The ranges of unchanged bytes, loaded once for a conversion.
struct UnchangedRanges {
  explicit UnchangedRanges(const RangeBytes& ranges) {
    const auto load = [&](size_t i) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(ranges[i].data()));
    };
    low_first = load(0);
    low_span = load(1);
    high_first = load(2);
    high_span = load(3);
  }

  // One bit for each of the 16 bytes at `in` that lies in a range, that is, whose distance above
  // the range's first byte does not exceed the span.
  unsigned Mask(const char* in) const {
    return Mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
  }

  unsigned Mask(__m128i bytes) const {
    const __m128i beyond_low = _mm_subs_epu8(_mm_sub_epi8(bytes, low_first), low_span);
    const __m128i beyond_high = _mm_subs_epu8(_mm_sub_epi8(bytes, high_first), high_span);
    const __m128i inside =
        _mm_cmpeq_epi8(_mm_min_epu8(beyond_low, beyond_high), _mm_setzero_si128());
    return static_cast<unsigned>(_mm_movemask_epi8(inside));
  }

  __m128i low_first;
  __m128i low_span;
  __m128i high_first;
  __m128i high_span;
};

// Of 4 to 32 bytes, two loads that together cover them, overlapping where they must, each
// filled to 16 bytes with bytes of the text itself.
struct Covering {
  __m128i first;
  __m128i last;
};

inline Covering CoverShortText(const char* in, size_t size) {
  const auto load = [](const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  };
  const auto load_half = [](const char* at) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
  };
  const auto load_quarter = [](const char* at) {
    int32_t word;
    std::memcpy(&word, at, sizeof word);
    return _mm_shuffle_epi32(_mm_cvtsi32_si128(word), 0);
  };
  if (size >= kBlock) return {load(in), load(in + size - kBlock)};
  if (size >= kBlock / 2) {
    const __m128i first = load_half(in);
    const __m128i last = load_half(in + size - kBlock / 2);
    const __m128i both = _mm_unpacklo_epi64(first, last);
    return {both, both};
  }
  const __m128i first = load_quarter(in);
  const __m128i last = load_quarter(in + size - kBlock / 4);
  return {first, last};
}

inline void StoreShortText(const Covering& covering, char* out, size_t size) {
  if (size >= kBlock) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), covering.first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size - kBlock), covering.last);
  } else if (size >= kBlock / 2) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), covering.first);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size - kBlock / 2),
                     _mm_unpackhi_epi64(covering.first, covering.first));
  } else {
    const auto store_quarter = [](char* at, __m128i bytes) {
      const int32_t word = _mm_cvtsi128_si32(bytes);
      std::memcpy(at, &word, sizeof word);
    };
    store_quarter(out, covering.first);
    store_quarter(out + size - kBlock / 4, covering.last);
  }
}

// A text of 4 to 32 bytes that lies in the ranges, copied whole: false, with nothing written, for
// any other. The source is read whole before anything is written, so the two may overlap.
inline bool CopyShortIfUnchanged(const RangeBytes& unchanged, const char* in, size_t size,
                                 char* out) {
  constexpr size_t kShortest = kBlock / 4;
  constexpr size_t kLongest = 2 * kBlock;
  if (size < kShortest || size > kLongest) return false;
  const Covering covering = CoverShortText(in, size);
  const UnchangedRanges ranges(unchanged);
  if ((ranges.Mask(covering.first) & ranges.Mask(covering.last)) != 0xFFFF) return false;
  StoreShortText(covering, out, size);
  return true;
}

#endif

}  // namespace qx::lmbcls
