// DIREDIT's icon and its About box.

#pragma once

#include "platform/ui/picture.h"

namespace qx::diredit {

void PaintLogo(const ui::Canvas& canvas);
void ShowAboutBox();

}  // namespace qx::diredit
