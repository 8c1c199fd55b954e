/*
 * Reads CHARSVC.INI through IniRead and turns its text into module names and code page entries.
 * The IniObject carries the position from call to call, so the order matters: the LMBCLS key is
 * read before any section is entered, FindCodePageSection then moves into the list, and the driver
 * and next-entry reads follow. A failed read comes back as false or an empty optional, without the
 * reason.
 */
#include "services/charsvc/configuration.h"

#include <array>
#include <string_view>

#include "platform/ascii.h"

namespace qx::charsvc {
namespace {

using services::IniAnswer;
using services::IniRead;

constexpr std::string_view kName = "CHARSVC";  // Of the file and of its section.
constexpr std::string_view kCodePagePrefix = "LMB";
constexpr std::string_view kBlanks = " \t";
constexpr size_t kValueSize = 74;
constexpr size_t kLineSize = 80;

// What precedes the first comma of a value. Only what follows it may be too long.
std::optional<std::string> ReadModule(IniObject& ini, const HostServices& host,
                                      std::string_view key) {
  std::array<char, kValueSize> buffer{};
  const IniAnswer answer = IniRead(ini, {key, INI_FIRST_VALUE, buffer}, host.path);
  const std::string_view value(buffer.data(), answer.length);
  const size_t comma = value.find(',');
  // A value that overflows the buffer is still good when its comma lies within the 73 characters
  // copied. With the comma at index 8, the first 8 characters are the whole module name; without a
  // comma the name itself may be cut, so nothing is returned.
  const bool name_is_whole = answer.result == INI_TOO_LONG && comma != std::string_view::npos;
  if (answer.result != 0 && !name_is_whole) return std::nullopt;
  return std::string(value.substr(0, comma));
}

// LMBnumber=module[,description]
std::optional<CodePageEntry> ParseCodePageLine(std::string_view line) {
  const size_t equals = line.find('=');
  if (!line.starts_with(kCodePagePrefix) || equals == std::string_view::npos) return std::nullopt;

  CodePageEntry entry;
  const std::string_view key = Trim(line.substr(0, equals), kBlanks);
  // The prefix contains no '=', so the key keeps at least its 3 characters and substr cannot
  // throw. For "LMB850 = X,Latin" the key is LMB850 and the text to convert is 850.
  const auto code_page =
      TextToNumber<decltype(entry.code_page)>(key.substr(kCodePagePrefix.size()));
  if (!code_page || *code_page == 0) return std::nullopt;
  entry.code_page = *code_page;

  const size_t comma = line.find(',', equals);
  if (comma != std::string_view::npos) entry.description = Trim(line.substr(comma + 1), kBlanks);
  return entry;
}

}  // namespace

services::OwnedIni OpenConfiguration(const HostServices& host) {
  return {services::IniOpen(kName, host), {&host}};
}

std::optional<std::string> ReadLmbclsModule(IniObject& ini, const HostServices& host) {
  return ReadModule(ini, host, "LMBCLS");
}

bool FindCodePageSection(IniObject& ini, const HostServices& host) {
  // INI_SET_STATE makes INI_OPEN outlast this call.
  constexpr uint16_t kFlags = INI_FIND_SECTION | INI_OPEN | INI_SET_STATE;
  return IniRead(ini, {.name = kName, .flags = kFlags}, host.path).result == 0;
}

std::optional<std::string> ReadDriverModule(IniObject& ini, const HostServices& host,
                                            uint16_t code_page) {
  return ReadModule(ini, host, std::string(kCodePagePrefix) + std::to_string(code_page));
}

std::optional<CodePageEntry> ReadNextCodePage(IniObject& ini, const HostServices& host) {
  std::array<char, kLineSize> line{};
  const IniAnswer answer = IniRead(ini, {.flags = INI_NEXT_VALUE, .buffer = line}, host.path);
  if (answer.result != 0 && answer.result != INI_TOO_LONG) return std::nullopt;
  return ParseCodePageLine({line.data(), answer.length});
}

}  // namespace qx::charsvc
