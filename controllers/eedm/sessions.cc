// Logging in and out. A session holds no connection of its own.

#include <new>

#include "controllers/eedm/errors.h"
#include "controllers/eedm/operations.h"
#include "controllers/framework/login.h"
#include "controllers/util/setup_text.h"
#include "support/numbers/px_numbers.h"

namespace qx::eedm {

bool LogOn(LogOnKind kind, const Name& user, const Name& password, const Name& node) {
  constexpr uint16_t kScope = 3;
  return RqLogOn(user.size(), password.size(), node.size(), kind, kScope, user.c_str(),
                 password.c_str(), node.c_str()) == 0;
}

uint16_t BufferSizeIn(std::string_view setup_text) {
  const Converted<uint16_t> size = PxTextToUShort(ctl::CtlFindKey(setup_text, "SB").value_or(""));
  return size.ok() ? size.value : 0;
}

int16_t LogIn(CtlRequest& login) {
  ctl::CtlReplyWithText(login);
  if (const int16_t status = ctl::CtlExchangeDates(login)) return status;

  const std::string_view text = ctl::CtlTextOf(login);
  const auto value_of = [text](std::string_view key) {
    return ctl::CtlFindKey(text, key).value_or("");
  };
  const Name user = value_of("OU");
  const Name password = value_of("OA");
  if (!LogOn(LogOnKind::kUser, user, password)) return EedmSetError(login, kStatusLogIn, "LOGIN");

  if (const int16_t status = ctl::CtlAllocSession(&login, ctl::kCtlSizeWith<Session>)) {
    return EedmSetError(login, status, "SESSBLK");
  }
  CtlRequest& request = *login.head.child;
  auto* session = new (&SessionOf(request)) Session{.user = user,
                                                    .password = password,
                                                    .list_keywords = value_of("df"),
                                                    .default_buffer_size = BufferSizeIn(text)};
  request.text = session->buffer.data();
  request.text_end = request.text + session->buffer.size();
  request.connection.error.buffer = request.text;
  request.connection.error.buffer_size = kErrorBufferSize;
  request.connection.list_state_size = ListScratchSize();

  ctl::CtlReplyWithoutUser(login, {login.text, login.text_length});
  return CTL_STATUS_OK;
}

int16_t LogOut(CtlRequest& session) {
  if (session.head.signature != CTL_SIGNATURE_SESSION) {
    return EedmSetError(session, CTL_STATUS_BAD_OBJECT, "SESSBLK");
  }
  const int16_t status = ctl::CtlFreeSession(&session);
  return status != CTL_STATUS_OK ? EedmSetError(session, status, "SESSBLK") : status;
}

}  // namespace qx::eedm
