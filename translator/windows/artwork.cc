#include "translator/windows/artwork.h"

#include "platform/ui/desktop.h"

namespace qx::translator {
namespace {

constexpr Fl_Color kOldCellColor = ui::Rgb(0x7FA3CC);
constexpr Fl_Color kNewCellColor = ui::Rgb(0xFFCC33);

// A column of old cells, an arrow, and a column of new ones, in a square of ui::kIconSize.
void PaintEmblem(const ui::Canvas& canvas, double left, double top) {
  for (const double row : {8, 17, 26}) {
    canvas.Rectangle(left + 4, top + row, 10, 6, kOldCellColor);
    canvas.Rectangle(left + 26, top + row, 10, 6, kNewCellColor);
  }
  canvas.Triangle(left + 17, top + 14, left + 24, top + 20, left + 17, top + 26, FL_WHITE);
}

}  // namespace

void PaintIcon(const ui::Canvas& canvas) {
  canvas.Rectangle(0, 0, ui::kIconSize, ui::kIconSize, ui::kAccentColor);
  PaintEmblem(canvas, 0, 0);
}

void PaintLogo(const ui::Canvas& canvas) {
  constexpr int kDarkHeight = 164;
  canvas.Rectangle(0, 0, kLogoWidth, kLogoHeight, ui::kAccentColor);
  canvas.Rectangle(1, kDarkHeight, kLogoWidth - 2, kLogoHeight - kDarkHeight - 1, FL_WHITE);
  PaintEmblem(canvas.Enlarged(2), 25, 10);
}

}  // namespace qx::translator
