// Logging in and out, and the list of the server's databases.

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "controllers/framework/errors.h"
#include "controllers/framework/login.h"
#include "controllers/mss/operations.h"
#include "controllers/util/setup_text.h"
#include "support/numbers/px_numbers.h"

namespace qx::mss {
namespace {

// The time stamp's name, the three transaction statements and the size of a row buffer.
constexpr std::string_view kRequiredKeys[] = {"tn", "bt", "ct", "rt", "fb"};

constexpr uint16_t kLongestListedName = 32;

enum ListPart : int16_t { kStep = CTL_LIST_STEP, kOrigin, kName, kComment, kKeywords };

int16_t Probe(Session& session, CtlErrorRecord& error) {
  if (session.login.record() == nullptr) return MssSetError(error, kNoMemory);
  const Lease link = session.pool.MssGetConnection(error);
  return link && link->Execute("select @@version") ? CTL_STATUS_OK
                                                   : CapturedOr(error, kLogInFailed);
}

}  // namespace

Session::Session(const HostServices& host, std::string_view login_text)
    : memory(host),
      settings(login_text, &memory),
      server(Setting("OP"), &memory),
      is_gateway(ctl::CtlFindKey(settings, "DG").has_value()),
      always_transacts(ctl::CtlFindKey(settings, "NT").has_value()),
      login(std::string(Setting("OU")).c_str(), std::string(Setting("OA")).c_str(),
            std::string(Setting("AI")).c_str()),
      pool(login, server.c_str(), Setting("eh")) {
  pool.set_keep_count(MssParseNumber(settings, "CO").value_or(1));
}

std::string_view Session::Setting(std::string_view key) const {
  return ctl::CtlFindKey(settings, key).value_or("");
}

std::optional<uint16_t> MssParseNumber(std::string_view setup_text, std::string_view key) {
  constexpr uint16_t kLargest = 65525;
  const Converted<uint16_t> number = PxTextToUShort(ctl::CtlFindKey(setup_text, key).value_or(""));
  return number.ok() && number.value <= kLargest ? std::optional(number.value) : std::nullopt;
}

int16_t LogIn(CtlRequest& login) {
  CtlErrorRecord& error = login.connection.error;
  ctl::CtlReplyWithText(login);
  if (const int16_t status = ctl::CtlExchangeDates(login)) return status;
  const std::string_view text = ctl::CtlTextOf(login);
  for (const std::string_view key : kRequiredKeys) {
    if (ctl::CtlFindKey(text, key).value_or("").empty()) return MssSetError(error, kMissingSetting);
  }

  if (const int16_t status = ctl::CtlAllocSession(&login, ctl::kCtlSizeWith<Session>)) {
    return MssSetError(error, {status, "SESSBLK"});
  }
  CtlRequest& request = *login.head.child;
  Session* session = nullptr;
  try {
    session = new (&SessionOf(request)) Session(ctl::CtlHostOf(login), text);
  } catch (const std::bad_alloc&) {
    ctl::CtlFreeSession(std::exchange(login.head.child, nullptr));
    throw;
  }
  request.text = request.connection.error.buffer = session->buffer.data();
  request.text_end = request.text + session->buffer.size();
  request.connection.error.buffer_size = kErrorBufferSize;
  request.connection.list_state_size = kLongestListedName;
  ctl::CtlReplyWithoutUser(login, {login.text, login.text_length});

  const int16_t status = Probe(*session, error);
  if (status != CTL_STATUS_OK) LogOut(*std::exchange(login.head.child, nullptr));
  return status;
}

int16_t LogOut(CtlRequest& session) {
  if (session.head.signature != CTL_SIGNATURE_SESSION) {
    return MssSetError(ctl::CtlErrorOf(session), {CTL_STATUS_BAD_OBJECT, "SESSBLK"});
  }
  std::destroy_at(&SessionOf(session));
  return ctl::CtlFreeSession(&session);
}

int16_t OpenList(CtlRequest& session) {
  CtlErrorRecord& error = session.connection.error;
  SessionOf(session).list.Release();
  Lease link = SessionOf(session).pool.MssGetConnection(error);
  if (!link) return CapturedOr(error, kNoList);
  if (!link->Execute(ctl::CtlTextOf(session)) || link->ColumnCount() != 1) {
    return CapturedOr(error, kBadCatalogData);
  }
  SessionOf(session).list = std::move(link);
  return CTL_STATUS_OK;
}

int16_t NextInList(CtlRequest& session) {
  CtlErrorRecord& error = session.connection.error;
  const Lease& link = SessionOf(session).list;
  if (!link) return MssSetError(error, kNoList);
  switch (session.connection.list_part) {
    case kStep: {
      error.capture_kind = CTL_CAPTURE_NONE;
      const Row row = link->NextRow();
      if (row == Row::kFailed) return CapturedOr(error, kBadCatalogData);
      return row == Row::kFound ? CTL_STATUS_OK : CTL_STATUS_END_OF_DATA;
    }
    case kOrigin:
      return ctl::CtlReply(session, {});
    case kName: {
      auto* name = static_cast<char*>(session.head.list_scratch);
      return ctl::CtlReply(session, {name, link->Data(1).copy(name, kLongestListedName)});
    }
    case kComment:
      return ctl::CtlReply(session, "");
    case kKeywords:
      return ctl::CtlReply(session, SessionOf(session).Setting("df"));
    default:
      return CTL_STATUS_OK;
  }
}

int16_t CloseList(CtlRequest& session) {
  SessionOf(session).list.Release();
  return CTL_STATUS_OK;
}

}  // namespace qx::mss
