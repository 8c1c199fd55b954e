// The list of the server's databases.
#pragma once

#include <string>
#include <string_view>

#include "informix/session.h"

namespace qx::informix {

inline constexpr size_t kFilterSize = 37;  // With the NUL.

// Whether the server has a database of this native name, in any case.
bool IsListedDatabase(std::string_view name);

int16_t IfxBeginDatabaseList(DriverObject& driver, const char* selector, const char* filter,
                             ListRecord* list);
int16_t IfxNextListItem(IfxSession& session, ListRecord& list);
int16_t IfxEndList(IfxSession& session, ListRecord& list);

}  // namespace qx::informix
