// The box that says what the program is and who made it.

#pragma once

namespace qx::translator {

void ShowAboutBox();

}  // namespace qx::translator
