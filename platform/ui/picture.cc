/*
 * Paint runs a painter on an off-screen surface four times as wide and high as the picture, and
 * Reduce then averages each block of 16 pixels into one, which turns hard edges into shades. The
 * canvas multiplies coordinates by its scale before it rounds them, so painters work in finished
 * pixels while quarters of a pixel still count. Picture and SetProgramIcon both get their image
 * from Paint.
 */
#include "platform/ui/picture.h"

#include <FL/fl_draw.H>

#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Window.H>
#include <cmath>

#include "platform/ui/desktop.h"

namespace qx::ui {
namespace {

// X11 draws hard edges, so a picture is drawn this many times too large and then averaged.
constexpr int kOversampling = 4;

// The sum is at most 16 * 255 = 4080, and the division rounds down: a block with 8 pixels of 255
// and 8 of 0 gives 2040 / 16 = 127.
uchar AverageOfBlock(const Fl_RGB_Image& large, int x, int y, int channel) {
  int sum = 0;
  for (int row = y * kOversampling; row < (y + 1) * kOversampling; ++row) {
    for (int column = x * kOversampling; column < (x + 1) * kOversampling; ++column) {
      sum += large.array[(row * large.w() + column) * large.d() + channel];
    }
  }
  return static_cast<uchar>(sum / (kOversampling * kOversampling));
}

std::unique_ptr<Fl_RGB_Image> Reduce(const Fl_RGB_Image& large) {
  const int width = large.w() / kOversampling;
  const int height = large.h() / kOversampling;
  auto pixels = std::make_unique<uchar[]>(width * height * large.d());
  uchar* next = pixels.get();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int channel = 0; channel < large.d(); ++channel) {
        *next++ = AverageOfBlock(large, x, y, channel);
      }
    }
  }
  auto image = std::make_unique<Fl_RGB_Image>(pixels.release(), width, height, large.d());
  image->alloc_array = 1;  // The image owns the pixels.
  return image;
}

}  // namespace

void Canvas::Rectangle(double x, double y, double width, double height, Fl_Color color) const {
  fl_rectf(Scaled(x), Scaled(y), Scaled(width), Scaled(height), color);
}

// fl_pie wants the square around the disc, not its centre.
void Canvas::Disc(double x, double y, double radius, Fl_Color color) const {
  fl_color(color);
  fl_pie(Scaled(x - radius), Scaled(y - radius), Scaled(2 * radius), Scaled(2 * radius), 0, 360);
}

void Canvas::Triangle(double x0, double y0, double x1, double y1, double x2, double y2,
                      Fl_Color color) const {
  fl_color(color);
  fl_polygon(Scaled(x0), Scaled(y0), Scaled(x1), Scaled(y1), Scaled(x2), Scaled(y2));
}

void Canvas::Glyph(const char* text, double x, double y, double size, Fl_Color color) const {
  fl_color(color);
  fl_font(FL_HELVETICA_BOLD, Scaled(size));
  // An area of width and height 0, with centring, puts the middle of the text on the point.
  fl_draw(text, Scaled(x), Scaled(y), 0, 0, FL_ALIGN_CENTER, nullptr, /*draw_symbols=*/0);
}

int Canvas::Scaled(double length) const { return static_cast<int>(std::lround(length * scale_)); }

std::unique_ptr<Fl_RGB_Image> Paint(int width, int height, const Painter& painter) {
  Fl_Image_Surface surface(width * kOversampling, height * kOversampling);
  surface.set_current();
  const Canvas canvas(kOversampling);
  canvas.Rectangle(0, 0, width, height, FL_BACKGROUND_COLOR);
  painter(canvas);
  const std::unique_ptr<Fl_RGB_Image> large(surface.image());
  // Later drawing would still go to the surface if the display were not made current again.
  Fl_Display_Device::display_device()->set_current();
  return Reduce(*large);
}

void SetProgramIcon(const Painter& painter) {
  // FLTK copies the icon, so the painted image may go at the end of this statement.
  Fl_Window::default_icon(Paint(kIconSize, kIconSize, painter).get());
}

Picture::Picture(int x, int y, int width, int height, const Painter& painter)
    : Fl_Box(x, y, width, height), image_(Paint(width, height, painter)) {
  image(image_.get());
}

}  // namespace qx::ui
