// How long work keeps the windows alive and learns that the user wants it to stop.

#pragma once

#include <functional>

namespace qx::translator {

// Pumps the windows' messages when that is due, and gives true from Cancel on. It is cheap enough
// to call for every token and every record.
using CancelCheck = std::function<bool()>;

inline bool NeverCancelled() { return false; }

}  // namespace qx::translator
