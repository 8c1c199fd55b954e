// Statements. Each runs once, at CTL_EXEC_QUERY; a cursor only holds what came of it.

#include <memory>
#include <new>
#include <string>
#include <utility>

#include "controllers/framework/errors.h"
#include "controllers/framework/fetch.h"
#include "controllers/mss/markers.h"
#include "controllers/mss/operations.h"

namespace qx::mss {
namespace {

// A gateway's list of columns has one more than DBCORE wants.
constexpr int16_t kGatewayCatalogColumns = 8;

// Leaves the count in the error record. One that the server does not give passes.
int16_t CheckCount(CtlErrorRecord& error, uint16_t flags, int32_t count) {
  error.detail = count;
  if ((flags & CTL_FLAG_ONE_ROW) == 0) return CTL_STATUS_OK;
  if (count > 1) return MssSetError(error, kSeveralRowsChanged, count);
  return count == 0 ? MssSetError(error, kNoRowChanged) : CTL_STATUS_OK;
}

class Statement {
 public:
  explicit Statement(CtlRequest& request)
      : request_(request),
        database_(DatabaseOf(request)),
        session_(database_.session),
        error_(request.connection.error) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Whatever happens, the transaction's connection is left ready for the next statement.
  ~Statement() {
    if (link_ != nullptr && !own_) link_->MssFlushResults();
  }

  int16_t Run() {
    if (!Has(CTL_FLAG_RETURNS_ROWS) && !Has(CTL_FLAG_RUN)) return MssSetError(error_, kIncapable);
    if (const int16_t status = ChooseConnection()) return status;
    if (!link_->Execute(Text())) return CapturedOr(error_, kExecuteFailed);
    if (Has(CTL_FLAG_RETURNS_ROWS)) return MakeCursor();

    if (!link_->MssFlushResults()) return CapturedOr(error_, kExecuteFailed);
    request_.connection.statement_flags &= ~(CTL_FLAG_RUN | CTL_FLAG_RELEASE);
    return CheckCount(error_, request_.connection.statement_flags, link_->count());
  }

 private:
  bool Has(uint16_t flag) const { return (request_.connection.statement_flags & flag) != 0; }

  bool BeginsTransaction() const {
    const bool is_plain_change = !Has(CTL_FLAG_RETURNS_ROWS) && !session_.is_gateway;
    return Has(CTL_FLAG_TRANSACTION) && (is_plain_change || session_.always_transacts);
  }

  int16_t ChooseConnection() {
    Lease& transaction = database_.transaction;
    if (transaction && Has(CTL_FLAG_RETURNS_ROWS)) return MssSetError(error_, kInTransaction);
    if (transaction && Has(CTL_FLAG_TRANSACTION)) {
      error_.capture_kind = CTL_CAPTURE_NONE;
      link_ = &*transaction;
      return CTL_STATUS_OK;
    }
    if (const int16_t status = Connect(session_, database_.name.c_str(), error_, own_))
      return status;
    link_ = &*own_;
    if (!BeginsTransaction()) return CTL_STATUS_OK;
    if (!link_->Execute(session_.Setting("bt")) || !link_->MssFlushResults()) {
      return CapturedOr(error_, kExecuteFailed);
    }
    transaction = std::move(own_);
    return CTL_STATUS_OK;
  }

  bool AsksGatewayCatalog() const { return session_.is_gateway && Has(CTL_FLAG_CATALOG); }

  std::string Text() const {
    const std::string_view text = MssCutStatement(ctl::CtlTextOf(request_), session_.Setting("sq"));
    return AsksGatewayCatalog() ? RewriteForGateway(text, session_.Setting("DG"))
                                : std::string(text);
  }

  int16_t VisibleColumns(size_t columns) const {
    const bool hides_last = IsStamped(request_.connection.statement_flags) ||
                            (AsksGatewayCatalog() && columns == kGatewayCatalogColumns);
    return static_cast<int16_t>(hides_last && columns > 0 ? columns - 1 : columns);
  }

  // Rows that are to be changed are read at once, so that the query holds no lock against that.
  int16_t MakeCursor() {
    Result result(*link_, &session_.memory);
    const size_t columns = result.columns().size();
    if ((Has(CTL_FLAG_TRANSACTION) || columns == 0) && !result.Buffer()) {
      return CapturedOr(error_, kFetchFailed);
    }
    if (const int16_t status = ctl::CtlAllocCursor(&request_, ctl::kCtlSizeWith<Cursor>)) {
      return MssSetError(error_, {status, "CURSBLK"});
    }
    CtlRequest& cursor = *request_.head.child;
    cursor.cursor.statement_flags = request_.connection.statement_flags;
    cursor.cursor.visible_columns = VisibleColumns(columns);
    const int32_t count = std::exchange(link_, nullptr)->count();
    new (&CursorOf(cursor))
        Cursor{std::move(own_), std::move(result), count, std::pmr::string(&session_.memory)};
    return CTL_STATUS_OK;
  }

  CtlRequest& request_;
  Database& database_;
  Session& session_;
  CtlErrorRecord& error_;
  Lease own_;  // None if it runs in the transaction.
  Link* link_ = nullptr;
};

}  // namespace

int16_t ExecuteQuery(CtlRequest& database) { return Statement(database).Run(); }

int16_t Run(CtlRequest& cursor) {
  return CheckCount(ctl::CtlErrorOf(cursor), cursor.cursor.statement_flags, CursorOf(cursor).count);
}

int16_t Fetch(CtlRequest& cursor) {
  CtlErrorRecord& error = ctl::CtlErrorOf(cursor);
  Result& result = CursorOf(cursor).result;
  if (!ctl::CtlFetchesForward(cursor, result.has_fetched())) return MssSetError(error, kIncapable);
  error.capture_kind = CTL_CAPTURE_NONE;
  const Row row = result.Next();
  if (row == Row::kFailed) return CapturedOr(error, kFetchFailed);
  return row == Row::kFound ? CTL_STATUS_OK : CTL_STATUS_END_OF_DATA;
}

int16_t CloseResult(CtlRequest& cursor) {
  CursorOf(cursor).result.Close();
  return CTL_STATUS_OK;
}

int16_t ReleaseCursor(CtlRequest& cursor) {
  CtlErrorRecord& error = ctl::CtlErrorOf(cursor);
  if (cursor.head.signature == CTL_SIGNATURE_CURSOR) std::destroy_at(&CursorOf(cursor));
  return ctl::CtlSetError(error, ctl::CtlFreeCursor(&cursor.head), "CURSBLK");
}

}  // namespace qx::mss
