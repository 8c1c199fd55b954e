/*
 * Supplies the generator with a connection made of two local functions, one turning LMBCS text
 * into code page 1252 and one naming column types.
 */
#include "tests/sqlgen/connection.h"

#include <map>

#include "platform/charmap.h"

namespace qx::sqlgen {
namespace {

// Gives up when native is full; a character that the code page lacks becomes '?', and no closing
// zero is written.
std::optional<size_t> ToAnsi(const char* lmbcs, std::span<char> native) {
  const platform::CharMap& ansi = platform::CharMap::Of(platform::Charset::kCp1252);
  std::string_view rest = lmbcs;
  size_t length = 0;
  while (const auto code = platform::TakeLmbcs(rest, platform::kGroupCp850)) {
    if (length == native.size()) return std::nullopt;
    native[length++] = static_cast<char>(ansi.FromLmbcs(*code).value_or('?'));
  }
  return length;
}

std::string TypeName(uint8_t type) {
  static const std::map<uint8_t, std::string> names = {
      {DOUBLE, "FLOAT"},       {LONG_INTEGER, "INTEGER"}, {PACKED_DECIMAL, "DECIMAL"},
      {FIXED_LMBCS, "CHAR"},   {BPDATE, "DATE"},          {EXTENDED3, "MONEY"},
      {EXTENDED4, "DATETIME"}, {EXTENDED5, "INTERVAL"},
  };
  const auto found = names.find(type);
  // Types outside the map get an empty name.
  return found != names.end() ? found->second : "";
}

}  // namespace

Connection TestConnection(const HostServices& host, int16_t host_product) {
  return {&host, host_product, ToAnsi, TypeName};
}

}  // namespace qx::sqlgen
