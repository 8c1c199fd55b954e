/*
 * Runs the driver's message formatter over a table of formats with one argument each, then over a
 * format that outgrows its limit.
 */
#include "paradox/driver/format.h"

#include <gtest/gtest.h>

namespace qx::paradox {
namespace {

TEST(PdxFormatText, PrintsItsConversionsAndSurvivesAnyOther) {
  const std::string long_text(1500, 'x');
  // Integers are taken as 16 bits unless the format says l, so 0xFFFF prints as -1. An argument of
  // the wrong kind prints nothing, and a text of 1500 characters is cut to 1000.
  const struct {
    const char* format;
    FormatArgument argument;
    std::string text;
  } cases[] = {
      {"%d", -5, "-5"},        {"%d", 0xFFFF, "-1"},     {"%u", 0xFFFF, "65535"},
      {"%d", -32768, ""},      {"%02d", 7, "07"},        {"%5d", 42, "   42"},
      {"%x", 255, "255"},      {"%lx", 70000, "70000"},  {"%lf", 2.5, "2.500000"},
      {"%.2lf", 2.5, "2.50"},  {"%.2s/", "1234", "12/"}, {"%.s", "1234567", "123456"},
      {"%s", nullptr, "\"\""}, {"a%", 1, "a"},           {"%s and %s", "a", "a and "},
      {"%s", 1, ""},           {"%n%%", "a", "%"},       {"%s", long_text, long_text.substr(500)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PdxFormatText(2000, c.format, {c.argument}), c.text) << c.format;
  EXPECT_EQ(PdxFormatText(7, "%d,%s", {850, "Latin"}), "850,Lat");
}

}  // namespace
}  // namespace qx::paradox
