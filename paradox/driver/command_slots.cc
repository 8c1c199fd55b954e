// The host's own table locks, and the text commands for passwords and protection.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/slots.h"
#include "paradox/driver/table_files.h"

namespace qx::paradox {
namespace {

constexpr size_t kLongestCommand = 128;
constexpr std::string_view kCreditCommand = "plum: kite wand";
constexpr std::string_view kCreditLine = "PDXDRV was written by its development team";

// In the order of the message file's keywords.
enum class Verb : uint8_t { kPassword, kProtect, kUnprotect, kWriteProtect, kWriteEnable, kNone };

struct Command {
  Verb verb = Verb::kNone;
  std::string_view argument;  // All that follows the first "=".
};

// What comes before the first `separator`, and what after it.
std::pair<std::string_view, std::string_view> Split(std::string_view text, char separator) {
  const std::string_view before = text.substr(0, text.find(separator));
  return {before, text.substr(std::min(before.size() + 1, text.size()))};
}

std::string WithSingleBlanks(std::string_view text) {
  std::string result(TrimBlanks(text));
  const auto are_blanks = [](char first, char second) { return first == ' ' && second == ' '; };
  result.erase(std::unique(result.begin(), result.end(), are_blanks), result.end());
  return result;
}

Command Parse(std::string_view text, std::string_view keywords) {
  const auto [words, argument] = Split(text, '=');
  const std::string given = WithSingleBlanks(words);
  for (int verb = 0; verb < static_cast<int>(Verb::kNone) && !keywords.empty(); ++verb) {
    const auto [keyword, rest] = Split(keywords, ';');
    if (EqualsIgnoringCase(given, keyword)) return {static_cast<Verb>(verb), argument};
    keywords = rest;
  }
  return {};
}

std::string_view WithoutPassword(std::string_view text, std::string_view keywords) {
  const Command command = Parse(text, keywords);
  if (command.verb == Verb::kPassword) return text.substr(0, text.size() - command.argument.size());
  const bool may_have_one = command.verb == Verb::kProtect || command.verb == Verb::kUnprotect;
  return may_have_one ? Split(text, ',').first : text;
}

// The command itself is not shown, as it may hold a password.
bool RefuseCommand(DatabaseCall& call) {
  return call.frame.Fail(PdxStatus::kBadCommand,
                         call.db.driver.messages.PdxGetText(StartText::kCommands));
}

bool SetPassword(DatabaseCall& call, std::string_view password) {
  if (password.size() > kLongestPassword) return call.frame.Fail(PdxStatus::kBadPassword);
  call.db.password = password;
  return true;
}

std::optional<std::string_view> ValidName(DatabaseCall& call, std::string_view name) {
  return PdxValidTableName(call.frame, name, call.db.driver.table_extension());
}

bool ChangeProtection(DatabaseCall& call, const Command& command) {
  const auto [table_part, password] = Split(command.argument, ',');
  const std::string_view table = TrimBlanks(table_part);
  if (table.empty() || table.find(' ') != std::string_view::npos) return RefuseCommand(call);
  const std::optional<std::string_view> name = ValidName(call, table);
  if (!name || (!password.empty() && !SetPassword(call, password))) return false;
  const TableSite site = call.db.SiteOf(*name);
  return command.verb == Verb::kProtect ? PdxProtectTable(call.frame, site)
                                        : PdxUnprotectTable(call.frame, site);
}

bool ChangeWriteProtection(DatabaseCall& call, const Command& command) {
  const std::string_view table = TrimBlanks(command.argument);
  if (table.empty()) return RefuseCommand(call);
  const std::optional<std::string_view> name = ValidName(call, table);
  return name && PdxSetWriteProtection(call.frame, call.db.SiteOf(*name),
                                       command.verb == Verb::kWriteProtect);
}

bool Perform(DatabaseCall& call, const Command& command) {
  if (command.argument.empty()) return RefuseCommand(call);
  switch (command.verb) {
    case Verb::kPassword:
      return SetPassword(call, command.argument);
    case Verb::kProtect:
    case Verb::kUnprotect:
      return ChangeProtection(call, command);
    default:
      return ChangeWriteProtection(call, command);
  }
}

}  // namespace

bool LockTable(DatabaseCall& call, const TableRef& table) {
  const std::optional<TableSite> site = call.db.FindSite(call.frame, table.name);
  if (!site) return false;
  call.db.table_lock_changed = true;
  if (!site->is_shared) return true;
  TableLock lock(call.frame.host());
  if (!PdxCheckTableFiles(call.frame, *site) ||
      !lock.PdxSetTableLock(call.frame, *site, kLockForHost)) {
    return false;
  }
  call.db.locked_tables.push_back(std::move(lock));
  return true;
}

// The table's files are not checked: one that has been write-protected since must come free too.
bool UnlockTable(DatabaseCall& call, const TableRef& table) {
  const std::optional<TableSite> site = call.db.FindSite(call.frame, table.name);
  if (!site) return false;
  call.db.table_lock_changed = false;
  auto& locks = call.db.locked_tables;
  const auto lock =
      std::ranges::find_if(locks, [&](const TableLock& held) { return held.IsOn(*site); });
  if (lock == locks.end()) return true;
  const bool released = lock->Release(call.frame);
  locks.erase(lock);
  return released;
}

bool ExecuteCommand(DatabaseCall& call, HostRef command) {
  PdxStatusFrame& frame = call.frame;
  const PdxDriverState& driver = call.db.driver;
  // A copy, since the host may hand back the very block that is about to be replaced.
  const std::string text(frame.memory().Text(command));
  if (EqualsIgnoringCase(text, kCreditCommand)) {
    return frame.Fail(PdxStatus::kCommandReply, kCreditLine);
  }
  const std::string_view shown = WithoutPassword(text, driver.LmbcsText(StartText::kCommands));
  frame.Release(call.db.last_command);
  call.db.last_command = HostBlock::CopyText(frame.host(), shown, kTextKind);

  const NativeText native = driver.converter().ToNative(text.c_str(), kLongestCommand);
  if (!native.complete) return frame.Fail(PdxStatus::kNotConvertedToNative, "the command");
  return frame.ok() &&
         Perform(call, Parse(native.text, driver.messages.PdxGetText(StartText::kCommands)));
}

bool GetCommandText(DatabaseCall& call, HostRef& text) {
  text = call.db.last_command.ref();
  return true;
}

}  // namespace qx::paradox
