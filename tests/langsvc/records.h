// Records for tests, benchmarks and fuzz targets, made the way any caller of LANGSVC makes one.

#pragma once

#include <cstdint>

#include "quarrix/langsvc.h"

namespace qx::langsvc {

struct Locale {
  CharsetId charset = CHARSET_LMBCS;
  uint8_t group = 1;
  // The charset that the record's translate table pairs with LMBCS.
  CharsetId native = CHARSET_ANSI;
  const char* country = "US";
  const char* language = "en";
};

// Sets a record up and loads its tables. Needs no CLSINIT.
InfoRecord MakeRecord(const Locale& locale = {});

// A record whose text is in `charset`, with the table between that and LMBCS.
inline InfoRecord NativeRecord(CharsetId charset) {
  return MakeRecord({.charset = charset, .group = 0, .native = charset});
}

}  // namespace qx::langsvc
