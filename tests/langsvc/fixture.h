// What LANGSVC's tests share: a started library, and its calls in terms of strings.

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/lmbcs.h"
#include "quarrix/langsvc.h"
#include "tests/langsvc/records.h"

namespace qx::langsvc {

using namespace std::string_literals;

// UTF-8 as LMBCS. Only characters that no 8-bit group has go to group 0x10.
inline std::string Lmbcs(std::string_view utf8, uint8_t group = 1) {
  return platform::Utf8ToLmbcs(utf8, group).value();
}

// What a conversion writes when it has enough room.
inline std::string Converted(const std::function<TxsStatus(char*, uint16_t*)>& convert) {
  std::string output(200, '#');
  auto size = static_cast<uint16_t>(output.size());
  EXPECT_EQ(convert(output.data(), &size), TXS_OK);
  return output.substr(0, size);
}

inline std::string Translated(std::string_view text, InfoRecord source, InfoRecord target,
                              uint16_t* flags = nullptr, uint16_t mode = XLATE_COUNTED) {
  return Converted([&](char* output, uint16_t* size) {
    return TXS_B_XLATE_STRING(text.data(), text.size(), &source, output, size, mode, &target,
                              flags);
  });
}

inline std::string Forced(const std::string& text, uint16_t flags, InfoRecord record) {
  return Converted([&](char* output, uint16_t* size) {
    return TXS_STRING_FORCE(text.c_str(), TXS_TERMINATED, output, size, flags, &record);
  });
}

inline const T3Table* BoundTable(InfoRecord record, TableClass table_class) {
  const T3Table* table = nullptr;
  EXPECT_EQ(TXS_GET_INFO_TABLE(&record, table_class, &table), TXS_OK);
  return table;
}

class Langsvc : public ::testing::Test {
 protected:
  Langsvc() { EXPECT_EQ(CLSINIT(), TXS_OK); }
  ~Langsvc() override { CLSEXIT(); }

  InfoRecord lmbcs = MakeRecord();
  InfoRecord japanese = MakeRecord({.group = platform::kGroupCp932});
  InfoRecord ansi = NativeRecord(CHARSET_ANSI);
  InfoRecord tableless = {.charset = CHARSET_LMBCS, .group = 1};
};

}  // namespace qx::langsvc
