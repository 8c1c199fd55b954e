// How qxhost reads and writes values. Each driver's tests take it the whole way to a database.

#include <gtest/gtest.h>

#include <memory>

#include "standins/host/qxhost/csv.h"
#include "standins/host/qxhost/value_text.h"

namespace qx::qxhost {
namespace {

const Fidelity kCp437 = {platform::CharMap::ForCodePage(437), /*keeps_milliseconds=*/true};

// Each record as its first line's number, followed by its fields.
std::vector<Record> ReadCsv(std::string text) {
  // The stream reads straight from text's buffer, so text is taken by value and outlives it. The
  // pointer closes the stream even when Read throws, as it does for broken quoting.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      fmemopen(text.data(), text.size(), "r"), std::fclose);
  CsvReader reader(file.get());
  std::vector<Record> records;
  for (Record record; reader.Read(record); records.push_back(record)) {
    // The number is put into the record that Read fills next, so Read has to replace the old
    // fields and not add to them.
    record.insert(record.begin(), std::to_string(reader.line()));
  }
  return records;
}

TEST(QxhostCsv, QuotedFieldsHoldAnything) {
  const std::string awkward = FormatCsv({"a,b", "say \"hi\"", "two\nlines", ""});
  EXPECT_EQ(
      ReadCsv("\xEF\xBB\xBF\"h\",i\r\n" + awkward + "5\" nail,\"\""),
      (std::vector<Record>{
          {"1", "h", "i"}, {"2", "a,b", "say \"hi\"", "two\nlines", ""}, {"4", "5\" nail", ""}}));
  EXPECT_THROW(ReadCsv("a,\"open"), std::runtime_error);
  EXPECT_THROW(ReadCsv("\"a\"b"), std::runtime_error);
}

TEST(QxhostValues, ComeBackInTheirShortestExactForm) {
  // A case with two members expects its text back unchanged, because printed defaults to given.
  const struct {
    uint8_t type;
    std::string given;
    std::string printed = given;
  } cases[] = {
      {VARYING_LMBCS, " café\t√ "},
      {DOUBLE, ""},
      {DOUBLE, "+1e5", "100000"},
      {DOUBLE, "0.30000000000000004"},
      {DOUBLE, "-1e+300"},
      {FLOAT, "0.1"},
      {SHORT_INTEGER, " -32767.0", "-32767"},
      {BOOLEAN, "True", "1"},
      {PACKED_DECIMAL, "-0.05"},
      {PACKED_DECIMAL, "001234567890123456789012", "1234567890123456789012"},
      {BPDATE, "0100-01-01"},
      {BPDAYS, "2000-02-29T00:00", "2000-02-29"},
      {BPDATETIME, "1899-12-28 12:00:01.5", "1899-12-28T12:00:01.500"},
      {BPDATETIME, "9999-12-31T23:59:59"},
      {BPTIME, "07:08", "07:08:00"},
      {BPSECONDS, "23:59:59"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatValue(ParseValue(c.given, c.type, kCp437)), c.printed);
  // Days count from 1899-12-30 as day 0, which makes 1991-03-01 day 33298.
  EXPECT_EQ(ParseValue("1991-03-01", BPDATE, kCp437).number, 33298);
}

TEST(QxhostValues, WhatADriverWouldAlterIsRefused) {
  // The first two texts have no character in code page 437 and the third is not UTF-8. The lowest
  // short integer taken is -32767. The year 1900 had no 29 February, and a date may carry a time
  // of midnight but not 00:01.
  const std::pair<uint8_t, const char*> cases[] = {
      {VARYING_LMBCS, "€"},      {VARYING_LMBCS, "Š"},      {VARYING_LMBCS, "caf\xE9"},
      {DOUBLE, "nan"},           {DOUBLE, "1e999"},         {DOUBLE, "1,5"},
      {SHORT_INTEGER, "1.5"},    {SHORT_INTEGER, "-32768"}, {USHORT_INTEGER, "-1"},
      {PACKED_DECIMAL, "1.2.3"}, {BPDATE, "1900-02-29"},    {BPDATE, "2000-01-01T00:01"},
      {BPDATE, "1/2/2000"},      {BPTIME, "24:00"},         {BPSECONDS, "00:00:00.5"},
  };
  for (const auto& [type, text] : cases) {
    EXPECT_THROW(ParseValue(text, type, kCp437), std::runtime_error) << text;
  }
}

}  // namespace
}  // namespace qx::qxhost
