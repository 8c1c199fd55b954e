// The calls that reach the server.

#include "standins/esql/esql.h"

#include <algorithm>
#include <new>
#include <span>

#include "standins/esql/error.h"
#include "standins/esql/server.h"

namespace qx::esql {
namespace {

Server server;
// Each Call overwrites this, so a caller has to copy it before the next one.
EsqlOutcome last_outcome;

// copy() adds no NUL. The text ends in one because Call has zeroed the outcome and at most 72 of
// the 73 bytes are filled; a longer subject is cut.
void Fail(Code code, std::string_view subject) {
  last_outcome.sqlcode = code;
  subject.copy(last_outcome.sqlerrm, sizeof last_outcome.sqlerrm - 1);
}

// Runs the body of an exported function and turns what it throws into an outcome, since the
// callers are not expected to handle C++ exceptions. The specific handlers must stay ahead of the
// one for std::exception, which would otherwise take bad_alloc and report it as kRefused.
template <typename Body>
void Call(Body body) noexcept {
  last_outcome = {};
  try {
    body();
  } catch (const Error& error) {
    Fail(error.code, error.subject);
  } catch (const sqlite::Error& failure) {
    const Error error = ErrorOf(failure);
    Fail(error.code, error.subject);
  } catch (const std::bad_alloc&) {
    Fail(kNoMemory, "");
  } catch (const std::exception& error) {
    Fail(kRefused, error.what());
  }
}

// Running out of rows is no failure, so it sets 100 without a throw. It has to run inside a Call,
// which clears the code first.
void FetchInto(const char* cursor, const EsqlDescriptor& into) {
  if (!server.Fetch(cursor, into)) last_outcome.sqlcode = SQLCODE_NOT_FOUND;
}

// Takes a query through the life of a named statement and its cursor, in the order that the
// server's calls build on each other. Freeing the statement ends the cursor too, and a code of 100
// from the fetch survives it.
void SelectOne(const char* text, const sqlite::Row& values, const EsqlDescriptor& into) {
  constexpr char kName[] = "single row";
  server.Prepare(kName, text);
  server.Declare(kName, kName);
  server.Open(kName, values);
  FetchInto(kName, into);
  server.Free(kName);
}

// Lays the names end to end in `area`, each with its NUL, and stops at the first that does not
// fit. With 10 bytes, a name of 5 takes 6 and leaves 4, so a name of 4 is left out.
int16_t ListDatabases(std::span<char*> names, std::span<char> area) {
  size_t count = 0;
  for (const std::string& name : DatabaseNames()) {
    if (count == names.size() || name.size() >= area.size()) break;
    names[count++] = area.data();
    *std::ranges::copy(name, area.data()).out = '\0';
    area = area.subspan(name.size() + 1);
  }
  return static_cast<int16_t>(count);
}

}  // namespace
}  // namespace qx::esql

using qx::esql::Call;
using qx::esql::last_outcome;
using qx::esql::server;

// Does not go through Call, which would clear the outcome before it is copied.
void WCOPYSQLCASTRUCT(EsqlOutcome* outcome) { *outcome = last_outcome; }

int32_t WSQGETDBS(int16_t* count, char** names, int16_t room, char* area, int32_t size) {
  Call([&] { *count = qx::esql::ListDatabases({names, names + room}, {area, area + size}); });
  return last_outcome.sqlcode;
}

void WIQDATABASE(const char* name) {
  Call([&] {
    const qx::esql::DatabaseFiles& files = server.SelectDatabase(name);
    // Reached only if the database was selected; after a failure both flags stay NUL.
    last_outcome.sqlwarn1 = files.IsLogged() ? 'W' : ' ';
    last_outcome.sqlwarn2 = files.IsAnsi() ? 'W' : ' ';
  });
}

void WIQDBCLOSE() {
  Call([] { server.CloseDatabase(); });
}

void WESQLEXIT() {
  Call([] { server.Exit(); });
}

void WIQBEGINWORK() {
  Call([] { server.Begin(); });
}

void WIQCOMMIT() {
  Call([] { server.End("COMMIT"); });
}

void WIQROLLBACK() {
  Call([] { server.End("ROLLBACK"); });
}

void WIQSTMNT(const char* text) { WIQEXIMM(text); }

void WIQEXIMM(const char* text) {
  Call([&] { server.ExecuteImmediate(text); });
}

void WIQSLCT(const char* text, int16_t count, const char* const* values,
             const EsqlDescriptor* into) {
  // The row is built inside the body, so that running out of memory there becomes an outcome too.
  Call([&] { qx::esql::SelectOne(text, qx::sqlite::Row(values, values + count), *into); });
}

void WIQPREPARE(const char* statement, const char* text) {
  Call([&] { server.Prepare(statement, text); });
}

void WIQDSCRIBE(const char* statement, const EsqlDescriptor** descriptor) {
  // On a failure `*descriptor` is left as it was.
  Call([&] { *descriptor = &server.Describe(statement); });
}

void WIQXECUTE(const char* statement) {
  Call([&] { server.Execute(statement); });
}

void WIQFREE(const char* statement) {
  Call([&] { server.Free(statement); });
}

void WIQDDCLCUR(const char* cursor, const char* statement) {
  Call([&] { server.Declare(cursor, statement); });
}

void WIQCOPEN(const char* cursor, int16_t count, const char* const* values) {
  Call([&] { server.Open(cursor, qx::sqlite::Row(values, values + count)); });
}

void WIQNFTCH(const char* cursor, const EsqlDescriptor* into) {
  Call([&] { qx::esql::FetchInto(cursor, *into); });
}

void WIQCLOSE(const char* cursor) {
  Call([&] { server.Close(cursor); });
}
