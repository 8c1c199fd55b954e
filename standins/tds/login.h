// A client's log-in, in TDS 4.2 or 7.x, and the answer to a 7.x client's pre-log-in.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "standins/tds/version.h"

namespace qx::tds {

struct Login {
  Version version;
  std::string user;
  std::string password;
  std::string database;  // Empty when the client names none, as a 4.2 log-in never does.
};

// Nothing for a log-in that does not hold its fields. A 7.x log-in's user and password come as
// UTF-8, and its database in iso_1 as the server's other texts.
std::optional<Login> ReadLogin42(std::string_view body);
std::optional<Login> ReadLogin7(std::string_view body);

// The server's version, and that it offers no encryption: the client goes on in the clear.
Bytes AnswerPrelogin();

// What LOGINACK tells a client of this version.
uint32_t VersionNumber(Version version);

}  // namespace qx::tds
