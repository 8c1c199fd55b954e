// The display, and the look and measures that the windowed programs share.
//
// FLTK's drawing headers bring in X11's macro `Status`, so a file that includes one of them cannot
// also include platform/result.h.

#pragma once

#include <FL/Enumerations.H>

namespace qx::ui {

// In pixels.
inline constexpr int kMargin = 16;  // Between a window's edge and what it holds.
inline constexpr int kGap = 8;      // Between neighbours.
inline constexpr int kLineHeight = 20;
inline constexpr int kFieldHeight = 26;
inline constexpr int kMenuBarHeight = 26;
inline constexpr int kButtonWidth = 96;
inline constexpr int kButtonHeight = 28;
inline constexpr int kIconSize = 40;
inline constexpr int kTextSize = 13;

// An FLTK colour, from 0xRRGGBB.
constexpr Fl_Color Rgb(unsigned rgb) { return rgb << 8; }

inline constexpr Fl_Color kAccentColor = Rgb(0x24548C);

// How many pixels high a part of an inch is on the display, rounded: `numerator` / `denominator`
// inch at its vertical resolution.
int InchFractionHigh(int numerator, int denominator);

// Connects to the display and sets the look; call it before any widget is made. `program` is the
// name by which the desktop groups the windows. Gives false if there is no display.
bool OpenDesktop(const char* program);

}  // namespace qx::ui
