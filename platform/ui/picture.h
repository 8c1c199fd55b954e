// Icons and logos, drawn by code and smoothed.

#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Image.H>
#include <functional>
#include <memory>

namespace qx::ui {

// Draws in the pixels of the finished picture, which may be fractions.
class Canvas {
 public:
  explicit Canvas(double scale) : scale_(scale) {}

  void Rectangle(double x, double y, double width, double height, Fl_Color color) const;
  void Disc(double x, double y, double radius, Fl_Color color) const;
  void Triangle(double x0, double y0, double x1, double y1, double x2, double y2,
                Fl_Color color) const;

  // A short bold text, centred on the point.
  void Glyph(const char* text, double x, double y, double size, Fl_Color color) const;

  // The same canvas with everything `factor` times as large.
  Canvas Enlarged(double factor) const { return Canvas(scale_ * factor); }

 private:
  int Scaled(double length) const;

  double scale_;
};

using Painter = std::function<void(const Canvas&)>;

// What `painter` draws on the dialogs' grey.
std::unique_ptr<Fl_RGB_Image> Paint(int width, int height, const Painter& painter);

// Gives every window of the program an icon, which `painter` draws kIconSize wide and high.
void SetProgramIcon(const Painter& painter);

class Picture : public Fl_Box {
 public:
  Picture(int x, int y, int width, int height, const Painter& painter);

 private:
  std::unique_ptr<Fl_RGB_Image> image_;
};

}  // namespace qx::ui
