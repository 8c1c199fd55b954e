// The translator's icon and logo.

#pragma once

#include "platform/ui/picture.h"

namespace qx::translator {

inline constexpr int kLogoWidth = 448;
inline constexpr int kLogoHeight = 256;

void PaintIcon(const ui::Canvas& canvas);

// The splash window's background. Its upper part is dark and its lower part white.
void PaintLogo(const ui::Canvas& canvas);

}  // namespace qx::translator
