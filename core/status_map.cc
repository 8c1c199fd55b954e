#include "core/status_map.h"

#include "core/text/pattern_numbers.h"

namespace qx::core {
namespace {

struct Mapping {
  uint8_t status;
  int16_t code;
};

constexpr Mapping kCoreStatusMap[] = {
    {1, 14},  {2, 61},   {3, 76},   {4, 0},   {5, 6},   {7, 6},   {8, 6},   {9, 6},   {16, 11},
    {17, 17}, {18, 18},  {19, 93},  {20, 37}, {21, 38}, {22, 20}, {23, 20}, {24, 71}, {25, 57},
    {32, 6},  {33, 19},  {34, 33},  {35, 33}, {36, 52}, {37, 97}, {38, 34}, {39, 92}, {40, 97},
    {41, 20}, {42, 20},  {43, 95},  {48, 69}, {49, 80}, {50, 99}, {51, 22}, {52, 23}, {53, 32},
    {54, 44}, {55, 101}, {56, 102}, {57, 69}, {58, 58}, {59, 59}, {60, 67}, {61, 68}, {62, 66},
    {63, 24}, {64, 1},   {65, 2},   {66, 20}, {67, 92}, {68, 54}, {69, 72}, {70, 73}, {71, 70},
    {72, 92}, {73, 20},  {74, 20},  {75, 60}, {76, 53}, {77, 91}, {80, 92}, {81, 47}, {82, 51},
    {83, 92}, {84, 20},  {85, 41},  {86, 41}, {87, 42}, {88, 43}, {89, 45}, {90, 48}, {91, 49},
    {92, 89}, {96, 4},   {97, 4},
};

struct Exception {
  uint8_t status;
  int pattern;
  int16_t code;
};

constexpr uint8_t kStatusNoSuchColumn = 85;

constexpr Exception kExceptions[] = {
    {CTL_STATUS_END_OF_DATA, pattern::kDatabaseList, RC_UNKNOWN_DATABASE},
    {kStatusNoSuchColumn, pattern::kDescribeColumns, RC_END_OF_DATA},
    // No slot expands these two patterns.
    {CTL_STATUS_END_OF_DATA, -81, RC_TABLE_NOT_FOUND},
    {CTL_STATUS_NOT_A_CURSOR, -10, kRcBadCatalog},
};

}  // namespace

int16_t CoreMapStatus(int16_t status, int pattern) {
  if (status == CTL_STATUS_OK) return RC_OK;
  const auto low_byte = static_cast<uint8_t>(status);
  for (const Exception& exception : kExceptions) {
    if (exception.status == low_byte && exception.pattern == pattern) return exception.code;
  }
  for (const Mapping& mapping : kCoreStatusMap) {
    if (mapping.status == low_byte) return mapping.code;
  }
  return RC_GENERAL_FAILURE;
}

int16_t MapStrictly(int16_t status, int pattern) {
  const int16_t code = CoreMapStatus(status, pattern);
  return code == RC_OK && status != CTL_STATUS_OK ? RC_GENERAL_FAILURE : code;
}

// A return code is kept negated, to tell it from a status.
int16_t CoreSetError(CtlErrorRecord& error, int16_t code, ErrorName name) {
  if (code == RC_OK || code == RC_END_OF_DATA) return code;
  error.text = name;
  error.text_length = CTL_TEXT_IS_KEY;
  error.stamp_length = 0;
  error.status = static_cast<int16_t>(-code);
  error.native_number = 0;
  error.position = 0;
  error.detail = 0;
  return code;
}

int16_t CodeOf(const CtlErrorRecord& error) {
  return error.status < 0 ? static_cast<int16_t>(-error.status) : CoreMapStatus(error.status);
}

}  // namespace qx::core
