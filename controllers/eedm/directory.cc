// The requester's directory of databases: the list of them, and the search for one.

#include <new>

#include "controllers/eedm/errors.h"
#include "controllers/eedm/operations.h"
#include "controllers/framework/login.h"
#include "controllers/util/setup_text.h"
#include "platform/ascii.h"

namespace qx::eedm {
namespace {

enum ListPart : int16_t { kStep = CTL_LIST_STEP, kOrigin, kAlias, kComment, kKeywords };

struct Scan {
  Name filter;  // Empty for every entry.
  bool is_open = false;
  uint16_t handle = 0;
  uint16_t entries_left = 0;
  DirectoryEntry entry = {};
};

template <size_t kSize>
std::string_view TextOf(const char (&field)[kSize]) {
  return TrimEnd({field, kSize});
}

Scan& ScanOf(CtlRequest& session) { return *static_cast<Scan*>(session.head.list_scratch); }

int16_t FailToBrowse(CtlRequest& session) {
  return EedmSetError(session, kStatusFailed, "BROWSE_DATA");
}

int16_t Open(CtlRequest& session, Scan& scan) {
  Sqlca& sqlca = SessionOf(session).sqlca;
  if (RqOpenScan('0', &scan.handle, &scan.entries_left, &sqlca) != 0) return FailToBrowse(session);
  scan.is_open = sqlca.code == 0;
  return EedmSetSqlError(session, sqlca);
}

// Moves to the next entry that the filter lets through.
int16_t Step(CtlRequest& session, Scan& scan) {
  Sqlca& sqlca = SessionOf(session).sqlca;
  while (scan.entries_left > 0) {
    --scan.entries_left;
    const DirectoryEntry* entry = nullptr;
    if (RqNextEntry(scan.handle, &entry, &sqlca) == -1) return FailToBrowse(session);
    if (sqlca.code != 0) return EedmSetSqlError(session, sqlca);
    scan.entry = *entry;
    if (scan.filter.size() == 0 || scan.filter.view() == TextOf(entry->alias)) return CTL_STATUS_OK;
  }
  return CTL_STATUS_END_OF_DATA;
}

}  // namespace

uint16_t ListScratchSize() { return sizeof(Scan); }

int16_t OpenList(CtlRequest& session) {
  const Name filter = ctl::CtlFindKey(ctl::CtlTextOf(session), "OD").value_or("");
  return Open(session, *new (&ScanOf(session)) Scan{filter});
}

int16_t NextInList(CtlRequest& session) {
  Scan& scan = ScanOf(session);
  switch (const int16_t part = session.connection.list_part) {
    case kStep:
      ctl::CtlReply(session, "");
      return Step(session, scan);
    case kOrigin:
      return ctl::CtlReply(session, "");
    case kAlias:
      return ctl::CtlReply(session, TextOf(scan.entry.alias));
    case kComment:
      return ctl::CtlReply(session, TextOf(scan.entry.comment));
    case kKeywords:
      return ctl::CtlReply(session, SessionOf(session).list_keywords.view());
    default:
      return static_cast<int16_t>(part - CTL_LIST_LAST_PART);
  }
}

int16_t CloseList(CtlRequest& session) {
  Sqlca& sqlca = SessionOf(session).sqlca;
  if (RqCloseScan(ScanOf(session).handle, &sqlca) != 0) return FailToBrowse(session);
  return EedmSetSqlError(session, sqlca);
}

int16_t FindInDirectory(CtlRequest& session, const Name& alias, DirectoryEntry& found) {
  Scan scan = {alias};
  int16_t status = Open(session, scan);
  if (SessionOf(session).sqlca.code == SQLCODE_NO_DIRECTORY) status = CTL_STATUS_END_OF_DATA;
  if (status == CTL_STATUS_OK) status = Step(session, scan);
  if (scan.is_open) RqCloseScan(scan.handle, &SessionOf(session).sqlca);
  found = scan.entry;
  if (status != CTL_STATUS_END_OF_DATA) return status;
  return EedmSetError(session, kStatusUnknownDatabase, "DB_NAME");
}

}  // namespace qx::eedm
