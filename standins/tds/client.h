// One client, from its log-in to its leaving.

#pragma once

#include <filesystem>

namespace qx::tds {

// Takes the socket. `home` has the file `users`, and a file NAME.db for each database. What the
// client leaves uncommitted is rolled back.
void ServeClient(int socket, const std::filesystem::path& home);

}  // namespace qx::tds
