/*
 * Turns the requester's directory calls into operations on DirEdRecord, with the outcome left in
 * the caller's Sqlca. A scan copies the entries into strings, and the catalog calls hand such
 * strings back with their lengths. Changing a record is an uncatalog followed by a catalog, with
 * the old record put back if the second step is refused. Cataloging and uncataloging succeed only
 * if the return value and the SQLCA's code are both zero. ComplaintFor then makes the user's
 * message from that same Sqlca.
 */
#include "diredit/requests.h"

#include <span>
#include <string_view>

#include "diredit/strings.h"
#include "platform/ascii.h"

namespace qx::diredit {
namespace {

constexpr uint16_t kEntryType = 1;

// A field is padded with blanks, but a zero byte would end it too.
std::string TextOf(std::span<const char> field) {
  // The view is bounded by the field's size, since a full field has no terminator. Without a zero
  // byte, find gives npos and substr keeps the whole field.
  std::string_view text(field.data(), field.size());
  text = text.substr(0, text.find('\0'));
  return std::string(TrimEnd(text));
}

// An entry may have its adapter as a number or as a digit.
char AdapterOf(uint8_t stored) {
  // The number 1 gives '1', the digit '1' (49) is returned as it is, and any other number below 48
  // gives '0'.
  if (stored >= '0') return static_cast<char>(stored);
  return stored == 1 ? '1' : '0';
}

uint16_t LengthOf(const std::string& text) { return static_cast<uint16_t>(text.size()); }

// Owns an open scan and closes it on every way out of the loop. It can't be copied, so the handle
// is closed once.
class Scan {
 public:
  explicit Scan(uint16_t handle) : handle_(handle) {}
  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;
  ~Scan() {
    // Closing gets its own Sqlca, or it could overwrite the failure that the caller is about to
    // report.
    Sqlca unheeded;
    RqCloseScan(handle_, &unheeded);
  }

  // Null after a failure.
  const DirectoryEntry* Next(Sqlca& sqlca) const {
    const DirectoryEntry* entry = nullptr;
    return RqNextEntry(handle_, &entry, &sqlca) == 0 && sqlca.code == 0 ? entry : nullptr;
  }

 private:
  uint16_t handle_;
};

}  // namespace

bool DirEdScanDirectory(std::vector<DirEdRecord>& records, Sqlca& sqlca) {
  uint16_t handle = 0;
  uint16_t count = 0;
  RqOpenScan(SYSTEM_DIRECTORY, &handle, &count, &sqlca);
  if (sqlca.code != 0) return false;
  // Built only after a successful open, so a refused one closes nothing. With a count of 0 the
  // body is skipped, but the scan is still closed.
  for (const Scan scan(handle); count > 0; --count) {
    const DirectoryEntry* entry = scan.Next(sqlca);
    if (entry == nullptr) return false;
    records.push_back({TextOf(entry->alias), TextOf(entry->database), TextOf(entry->node),
                       TextOf(entry->comment), entry->code_page, AdapterOf(entry->adapter)});
  }
  return true;
}

bool DirEdCatalog(const DirEdRecord& record, Sqlca& sqlca) {
  const auto& [alias, database, node, comment, code_page, adapter] = record;
  return RqCatalog(LengthOf(comment), LengthOf(node), LengthOf(alias), LengthOf(database), adapter,
                   code_page, kEntryType, &sqlca, comment.c_str(), node.c_str(), alias.c_str(),
                   database.c_str()) == 0 &&
         sqlca.code == 0;
}

bool DirEdUncatalog(const DirEdRecord& record, Sqlca& sqlca) {
  return RqUncatalog(LengthOf(record.alias), &sqlca, record.alias.c_str()) == 0 && sqlca.code == 0;
}

Modified DirEdModify(const DirEdRecord& changed, const DirEdRecord& old, Sqlca& sqlca) {
  // If the old entry can't be removed, nothing has changed yet, and the new one is not tried.
  if (!DirEdUncatalog(old, sqlca)) return Modified::kNo;
  if (DirEdCatalog(changed, sqlca)) return Modified::kYes;
  Sqlca of_restoring;
  return DirEdCatalog(old, of_restoring) ? Modified::kNo : Modified::kOldOneLost;
}

Complaint ComplaintFor(const Sqlca& sqlca) {
  // A request can fail by its return value alone, which leaves no code to look up.
  if (sqlca.code == 0) return {text::kUnknownError};
  constexpr size_t kMessageSize = 256;
  char message[kMessageSize];
  if (RqMessageText(sizeof(message), RQ_UNBROKEN_LINE, &sqlca, message) >= 0) {
    return {std::string(Trim(message)), sqlca.code > 0};
  }
  return {text::kNoMessage + ("\n\n  sqlcode = " + std::to_string(sqlca.code)), sqlca.code > 0};
}

}  // namespace qx::diredit
