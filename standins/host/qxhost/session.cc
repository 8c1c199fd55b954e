#include "standins/host/qxhost/session.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "platform/ascii.h"
#include "platform/code_page.h"
#include "platform/path.h"
#include "platform/settings.h"

namespace qx::qxhost {
namespace {

using platform::CharMap;

constexpr std::string_view kNoSharing = "NOSHARE";

// For the texts that are needed before the driver can be asked for its code page.
std::string PlainLmbcs(std::string_view text) {
  std::optional<std::string> lmbcs = platform::Utf8ToLmbcs(text);
  if (!lmbcs) throw std::runtime_error("a setting has a character that no driver can take");
  return std::move(*lmbcs);
}

bool IsDosPath(std::string_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
}

// The code page whose number stands in a name such as "Multilingual (850)".
const CharMap* CodePageNamedIn(std::string_view name) {
  if (name == "ANSI") return &CharMap::Of(platform::Charset::kCp1252);
  const char* end = name.data() + name.size();
  int number = 0;
  std::from_chars(std::find_if(name.data(), end, IsAsciiDigit), end, number);
  return CharMap::ForCodePage(number);
}

// PDXDRV would put a "?" for each character that it lacks, and so protect a table with a password
// that many others match. The refusal must not show the character.
void CheckParadoxPassword(std::string_view password) {
  const CharMap* map = CharMap::ForCodePage(platform::SystemCodePage());
  if (map != nullptr && !map->FromUtf8(password)) {
    throw std::runtime_error(WithReturnCode(
        "the password has a character that is not in code page " + std::to_string(map->code_page()),
        RC_BAD_PASSWORD));
  }
}

// For a driver that gives no message.
const char* WordsFor(int16_t code) {
  if (code == RC_MESSAGE_FILE) return " cannot find or read its message file";
  return code == RC_NOT_SUPPORTED ? " cannot do that" : " failed";
}

}  // namespace

bool Settings::IsDriver(std::string_view module) const {
  const std::string_view file = platform::NamePart(driver);
  return EqualsIgnoringCase(file.substr(0, file.find('.')), module);
}

Session::Session(Settings settings)
    : settings_(std::move(settings)), driver_(host_, settings_.driver) {
  // Every path would fail, the driver's own first.
  if (const std::string_view setting = platform::MalformedSetting(); !setting.empty()) {
    throw std::runtime_error(std::string(setting) + " is malformed");
  }
  if (settings_.IsParadox()) CheckParadoxPassword(settings_.password);
  Check(driver_.Open({.user = PlainLmbcs(settings_.user),
                      .password = PlainLmbcs(settings_.password),
                      .options = Location(settings_.setup)}));
  fidelity_ = {FindCodePage(), /*keeps_milliseconds=*/settings_.IsDriver("DBCORE")};
}

void Session::OpenDatabase() {
  // ODBCDRV converts no login, so the driver manager gets it as the system spells it.
  if (settings_.IsOdbc()) {
    return Check(db_.Open({DatabaseName(), settings_.user, settings_.password}));
  }
  const bool use_current_directory = settings_.IsParadox() && settings_.database.empty();
  Check(db_.Open({.name = use_current_directory ? Location(".") : DatabaseName(),
                  .user = ToLmbcs(settings_.user),
                  .password = PlainLmbcs(settings_.password),
                  .options = Location(settings_.option)}));
}

void Session::Close() {
  Check(db_.Close());
  Check(driver_.Close());
}

void Session::Check(int16_t code) const {
  if (code == RC_OK) return;
  const host::Error& error = driver_.last_error();
  std::string message = error.code == code ? FormatMessage(error.message) : "";
  if (Trim(message).empty()) message = settings_.driver + WordsFor(code);
  throw std::runtime_error(WithReturnCode(Trim(message), code));
}

void Session::Commit() {
  if (db_.Can(CC_COMMIT)) Check(db_.Commit());
}

uint8_t Session::StandardType(uint8_t type) {
  if (type >= FAMILY_EXTENDED) Check(db_.MapType(type, type));
  return type;
}

std::string Session::DatabaseName() const {
  return settings_.IsOdbc() ? settings_.database : Location(settings_.database);
}

std::string Session::FormatDatabaseName(const std::string& name) const {
  return settings_.IsOdbc() ? name : FormatMessage(name);
}

// ODBCDRV leaves these names in the source's code page.
std::string Session::FormatColumnName(const std::string& name) const {
  if (!settings_.IsOdbc()) return FormatMessage(name);
  return CharMap::Of(platform::Charset::kCp1252).ToUtf8(name).value_or(name);
}

std::string Session::Location(const std::string& argument) const {
  if (!settings_.IsParadox() || argument.empty() || IsDosPath(argument) ||
      EqualsIgnoringCase(argument, kNoSharing)) {
    return PlainLmbcs(argument);
  }
  const platform::Result<std::string> path = platform::DosPathOf(argument);
  const std::optional<std::string> text = path.ok() ? platform::OemToUtf8(*path) : std::nullopt;
  if (!text) {
    throw std::runtime_error(
        WithReturnCode("cannot reach the directory " + argument, RC_UNKNOWN_DATABASE));
  }
  return PlainLmbcs(*text);
}

const CharMap* Session::FindCodePage() {
  if (settings_.IsParadox()) return CharMap::ForCodePage(platform::SystemCodePage());
  host::DriverDetails details;
  Check(driver_.GetDetails(details));
  return details.charsets.empty() ? nullptr : CodePageNamedIn(details.charsets.front());
}

std::string WithReturnCode(std::string_view message, int16_t code) {
  return std::string(message) + " (return code " + std::to_string(code) + ")";
}

}  // namespace qx::qxhost
