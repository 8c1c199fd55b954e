/*
 * Wraps DB-Library so that what it reports through its global handlers reaches the right link and
 * that link's error record. The handlers find the link by the process's user data, or by `opening`
 * while a connection is being made, and mark it as having had a message. Use, Execute and the
 * calls that read results clear that mark first and fail if it is set afterwards, even if the
 * library reports success. A Login must exist before any link opens, since it starts the library
 * and installs the handlers.
 */
#include "controllers/mss/link.h"

#include <sybdb.h>

#include <algorithm>
#include <string>
#include <utility>

#include "controllers/mss/errors.h"
#include "support/directories/directories.h"

QX_EXPORT int _ERR_HANDLER(DBPROCESS* process, int /*severity*/, int number, int /*system_number*/,
                           char* text, char* /*system_text*/) {
  qx::mss::Link::Capture(process, number, text, CTL_CAPTURE_LIBRARY_ERROR);
  // Makes the library call that failed return FAIL to its caller, where the error is dealt with.
  return INT_CANCEL;
}

namespace {

// Server messages that report a failure although they have no severity.
constexpr DBINT kFailuresWithoutSeverity[] = {2718, 2731};

bool IsFailure(DBINT number, int severity) {
  return severity > 0 ||
         std::ranges::find(kFailuresWithoutSeverity, number) != std::end(kFailuresWithoutSeverity);
}

}  // namespace

QX_EXPORT int _MSG_HANDLER(DBPROCESS* process, DBINT number, int /*state*/, int severity,
                           char* text, char* /*server*/, char* /*procedure*/, int /*line*/) {
  // Notices of severity 0 must not mark the link. The server sends one when the database changes,
  // and Use would then fail each time it worked.
  if (IsFailure(number, severity)) {
    qx::mss::Link::Capture(process, number, text, CTL_CAPTURE_SERVER_MESSAGES);
  }
  return 0;
}

namespace qx::mss {
namespace {

constexpr int kLoginSeconds = 10;

// Under this character set FreeTDS leaves every byte as it is.
constexpr const char* kRawCharset = "ISO-8859-1";

// The handlers belong to the whole library, so they are removed only with the last Login.
int login_count = 0;

// While dbopen runs, its process does not know its link yet.
Link* opening = nullptr;

}  // namespace

Login::Login(const char* user, const char* password, const char* application) {
  dbinit();
  ++login_count;
  dberrhandle(_ERR_HANDLER);
  dbmsghandle(_MSG_HANDLER);
  dbsetlogintime(kLoginSeconds);
  record_ = dblogin();
  // The destructor still runs for a login without a record, so dbinit and the count stay balanced.
  if (record_ == nullptr) return;
  DBSETLUSER(record_, user);
  DBSETLPWD(record_, password);
  DBSETLAPP(record_, application);
  DBSETLCHARSET(record_, kRawCharset);
}

Login::~Login() {
  if (record_ != nullptr) dbloginfree(record_);
  // The library may outlive this module.
  if (--login_count == 0) {
    dberrhandle(nullptr);
    dbmsghandle(nullptr);
  }
  dbexit();
}

void Link::ReportTo(CtlErrorRecord* owner, std::string_view heading) {
  owner_ = owner;
  heading_ = heading;
}

bool Link::Open(const Login& login, const char* server) {
  const ScopedModuleDirectory directory("MSSCTL");
  had_message_ = false;
  opening = this;
  // An empty server name is passed as null, which leaves the choice to the library's default.
  process_ = tdsdbopen(login.record(), *server != '\0' ? server : nullptr, /*msdblib=*/1);
  opening = nullptr;
  // From here on Capture finds the link through the process, as `opening` is null again.
  if (process_ != nullptr) dbsetuserdata(process_, reinterpret_cast<BYTE*>(this));
  // A failure reported during log-in closes the connection even if the library gave one.
  if (had_message_) Close();
  return is_open();
}

void Link::Close() {
  // `process_` is null before dbclose runs, so a second Close does nothing.
  if (process_ != nullptr) dbclose(std::exchange(process_, nullptr));
  has_rows_ = false;
}

bool Link::IsAlive() const { return is_open() && dbdead(process_) == 0; }

// FreeTDS would send a name that is in brackets already as it stands.
bool Link::Use(const char* database) {
  had_message_ = false;
  // A name refused for its bracket leaves no message, so Connect reports kUnknownDatabase.
  return *database != '[' && dbuse(process_, database) == SUCCEED && !had_message_;
}

bool Link::Execute(std::string_view batch) {
  had_message_ = has_rows_ = false;
  count_ = -1;
  // dbcmd needs a terminated string, which a view may not be. For dbresults only FAIL is an error,
  // because a batch without results is valid.
  if (dbcmd(process_, std::string(batch).c_str()) != SUCCEED || dbsqlexec(process_) != SUCCEED ||
      dbresults(process_) == FAIL) {
    return false;
  }
  has_rows_ = ColumnCount() > 0;
  NoteCount();
  return !had_message_;
}

bool Link::MssFlushResults() {
  if (!IsAlive()) return false;
  // Messages from before the flush do not count; the result tells only of the rest of the batch.
  had_message_ = false;
  do {
    // Unread rows must be cancelled before dbresults can move on to the next result.
    if (std::exchange(has_rows_, false) && dbcanquery(process_) == FAIL) return false;
    NoteCount();
    if (dbresults(process_) != SUCCEED) break;
    has_rows_ = ColumnCount() > 0;
  } while (true);
  return dbcancel(process_) != FAIL && !had_message_;
}

int Link::ColumnCount() const { return dbnumcols(process_); }

std::string_view Link::ColumnName(int column) const {
  const char* name = dbcolname(process_, column);
  return name != nullptr ? name : "";
}

uint8_t Link::ColumnLetter(int column) const {
  return static_cast<uint8_t>(dbcoltype(process_, column));
}

int32_t Link::ColumnLength(int column) const { return dbcollen(process_, column); }

Row Link::NextRow() {
  if (!has_rows_) return Row::kNoMore;
  had_message_ = false;
  const STATUS status = dbnextrow(process_);
  // `has_rows_` stays set on a failure, so a later flush still cancels the remaining rows.
  if (status == FAIL || had_message_) return Row::kFailed;
  has_rows_ = status != NO_MORE_ROWS;
  return has_rows_ ? Row::kFound : Row::kNoMore;
}

// The view points into the library's row buffer, so it must be used or copied before the next row
// is read.
std::string_view Link::Data(int column, size_t fixed_length) const {
  const auto* data = reinterpret_cast<const char*>(dbdata(process_, column));
  if (data == nullptr) return {};
  if (fixed_length != 0) return {data, fixed_length};
  return {data, static_cast<size_t>(std::max(dbdatlen(process_, column), 0))};
}

void Link::Capture(DBPROCESS* process, int32_t number, const char* text, int16_t kind) {
  Link* link = opening;
  if (link == nullptr && process != nullptr) link = reinterpret_cast<Link*>(dbgetuserdata(process));
  if (link == nullptr) return;
  // Set even if no record takes the message, so a call on a link without an owner still fails.
  link->had_message_ = true;
  if (link->owner_ != nullptr) {
    MssCaptureMessage(*link->owner_, number, link->heading_, text != nullptr ? text : "", kind);
  }
}

// FreeTDS forgets a count when a statement without one follows.
void Link::NoteCount() {
  // After an UPDATE of 3 rows and a SET, dbcount gives -1 and the count stays 3.
  if (const int32_t count = dbcount(process_); count >= 0) count_ = count;
}

}  // namespace qx::mss
