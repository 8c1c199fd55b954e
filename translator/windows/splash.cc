/*
 * Builds a borderless window with the logo, and over it the short title with a shadow and the
 * three notices. Places are worked out from the logo's size, while letter heights come from
 * ui::InchFractionHigh. The texts are set once in the constructor, and nothing here changes them
 * later.
 */
#include "translator/windows/splash.h"

#include "platform/ui/desktop.h"
#include "translator/base/messages.h"
#include "translator/windows/artwork.h"

namespace qx::translator {
namespace {

// Heights are fractions of an inch, and so grow with the display's resolution.
constexpr int kTitleLeft = kLogoWidth / 32 * 4;
// The division comes first and drops its remainder: a height of 100 would give 6 * 7 = 42, not 43.
constexpr int kTitleTop = kLogoHeight / 16 * 7;
constexpr int kTitleInches = 4;
constexpr int kTitleInchParts = 36;
constexpr int kShadowRight = 3;
constexpr int kShadowDown = 5;

constexpr int kNoticesLeft = kLogoWidth / 32 * 2 - 6;
constexpr int kNoticesTop = kLogoHeight / 16 * 11;
constexpr int kNoticesInches = 4;
constexpr int kNoticesInchParts = 72;

void StyleTitle(ui::Text& title, Fl_Color color) {
  title.box(FL_NO_BOX);
  title.labelfont(FL_HELVETICA_BOLD);
  title.labelsize(ui::InchFractionHigh(kTitleInches, kTitleInchParts));
  title.labelcolor(color);
  title.Set(XlMessageText(Message::kShortTitle));
  // Wrapping comes last, when the font, size and text are all set.
  title.Wrap(kLogoWidth);
}

}  // namespace

Splash::Splash()
    : Dialog(kLogoWidth, kLogoHeight, XlMessageText(Message::kShortTitle)),
      logo_(0, 0, kLogoWidth, kLogoHeight, PaintLogo),
      title_shadow_(kTitleLeft + kShadowRight, kTitleTop + kShadowDown, 0, 0),
      title_(kTitleLeft, kTitleTop, 0, 0),
      notices_(kNoticesLeft, kNoticesTop, kLogoWidth - 2 * kNoticesLeft,
               kLogoHeight - kNoticesTop - ui::kMargin,
               Format("%s\n%s\n%s", {XlMessageText(Message::kNoticeOfUse),
                                     XlMessageText(Message::kNoticeOfRestrictedRights),
                                     XlMessageText(Message::kNoticeOfRights)})) {
  border(0);
  // The title and its shadow differ only in color and place, the shadow lying 3 to the right and 5
  // down.
  StyleTitle(title_shadow_, FL_BLACK);
  StyleTitle(title_, FL_WHITE);
  notices_.box(FL_NO_BOX);
  notices_.align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  notices_.labelsize(ui::InchFractionHigh(kNoticesInches, kNoticesInchParts));
}

}  // namespace qx::translator
