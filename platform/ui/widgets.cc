/*
 * Joins FLTK's callbacks and keyboard events to Action objects, and breaks or shortens text to
 * fit. Buttons, lists and menu items give FLTK the address of an Action they own, which RunAction
 * calls later, so that Action must stay where it is. The text helpers measure in FLTK's current
 * font, so Text sets its own font before it uses them. A handle method that returns 0 leaves the
 * event to other widgets or the dialog.
 */
#include "platform/ui/widgets.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <string_view>
#include <utility>

#include "platform/ui/dialog.h"
#include "platform/utf8.h"

namespace qx::ui {
namespace {

constexpr int kNoSymbols = 0;  // For fl_draw and fl_measure: "@" is an ordinary character.

// A list gives a meaning to lines that begin with one character, so take one that no text has.
constexpr char kUnusedCharacter = '\x01';

// Measures in the font last set with fl_font. The length is passed along, so the view needs no NUL
// at its end.
int WidthOf(std::string_view text) {
  return static_cast<int>(fl_width(text.data(), static_cast<int>(text.size())));
}

// A malformed byte is dropped alone, so each call shortens a text that is not empty and the loops
// built on it end.
void SkipCharacter(std::string_view& text) {
  if (!platform::TakeUtf8(text)) text.remove_prefix(1);
}

// The length of the first line when `paragraph` is broken to `width`.
size_t LineLength(std::string_view paragraph, int width) {
  size_t fitting = 0;
  for (std::string_view rest = paragraph; !rest.empty();) {
    SkipCharacter(rest);
    const size_t longer = paragraph.size() - rest.size();
    // The first character is accepted even if it is wider than `width`; otherwise BreakLines could
    // get 0 for ever.
    if (fitting > 0 && WidthOf(paragraph.substr(0, longer)) > width) {
      // The search includes the character just after the fitting part, so a word that exactly
      // fills the line stays whole: "ab cd" with room for two characters breaks at 2, not inside a
      // word.
      const size_t blank = paragraph.rfind(' ', fitting);
      return blank == std::string_view::npos ? fitting : blank;
    }
    fitting = longer;
  }
  return fitting;
}

std::string BreakLines(std::string_view text, int width) {
  std::string lines;
  while (!text.empty()) {
    const size_t length = LineLength(text.substr(0, text.find('\n')), width);
    lines += text.substr(0, length);
    text.remove_prefix(length);
    // The break replaces one blank or newline, so "ab cd" becomes "ab", a newline and "cd".
    // Further blanks stay, and an empty line survives as a length of 0 followed by its newline.
    if (text.starts_with(' ') || text.starts_with('\n')) text.remove_prefix(1);
    if (!text.empty()) lines += '\n';
  }
  return lines;
}

// Drops whole characters from the front until the rest fits behind the dots. If nothing fits, the
// dots alone remain.
std::string EndThatFits(const std::string& line, int width) {
  constexpr std::string_view kEllipsis = "...";
  if (WidthOf(line) <= width) return line;
  std::string_view end = line;
  while (!end.empty() && WidthOf(kEllipsis) + WidthOf(end) > width) SkipCharacter(end);
  return std::string(kEllipsis).append(end);
}

void RunAction(Fl_Widget*, void* action) {
  // Calling an empty std::function would throw, and an action may well be unset.
  if (const Action& function = *static_cast<Action*>(action)) function();
}

}  // namespace

bool IsEnterKey() { return Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter; }

Text::Text(int x, int y, int width, int height, std::string text)
    : Fl_Widget(x, y, width, height), text_(std::move(text)) {
  box(FL_FLAT_BOX);
  align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
}

void Text::Set(std::string text) {
  text_ = std::move(text);
  redraw();
}

void Text::Wrap(int max_width) {
  fl_font(labelfont(), labelsize());
  // The breaks go into text_ itself, so wrapping again to a larger width does not undo them.
  Set(BreakLines(text_, max_width));
  // A width of 0 keeps fl_measure from wrapping by itself, so it measures the breaks made above.
  int width = 0;
  int height = 0;
  fl_measure(text_.c_str(), width, height, kNoSymbols);
  size(width + 1, height);
}

void Text::draw() {
  draw_box();
  fl_font(labelfont(), labelsize());
  fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
  const bool is_one_line = text_.find('\n') == std::string::npos;
  const std::string shown = is_one_line ? EndThatFits(text_, w()) : text_;
  fl_draw(shown.c_str(), x(), y(), w(), h(), align() | FL_ALIGN_CLIP, nullptr, kNoSymbols);
}

// FLTK keeps only the pointer to the label, so `text` must outlive the caption, as a literal does.
Caption::Caption(int x, int y, int width, const char* text, Fl_Widget* target)
    : Fl_Widget(x, y, width, kLineHeight, text), target_(target) {
  box(FL_FLAT_BOX);
  align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  set_flag(SHORTCUT_LABEL);
}

int Caption::handle(int event) {
  // test_shortcut also matches the bare letter, so without the test for Alt, plain typing could
  // move the focus.
  if (event != FL_SHORTCUT || !Fl::event_alt() || !test_shortcut()) return 0;
  target_->take_focus();
  return 1;
}

void Caption::draw() {
  draw_box();
  draw_label(x(), y(), w(), h(), align());
}

PushButton::PushButton(int x, int y, const std::string& label, Action action)
    : Fl_Button(x, y, kButtonWidth, kButtonHeight), action_(std::move(action)) {
  // Copied because the caller's string may be gone before the button is.
  copy_label(label.c_str());
  callback(RunAction, &action_);
}

int PushButton::handle(int event) {
  const bool button_has_focus = dynamic_cast<Fl_Button*>(Fl::focus()) != nullptr;
  if (event == FL_SHORTCUT && !Fl::event_alt() && !button_has_focus) return 0;
  // The frame that shows what Enter presses moves with the focus.
  if (event == FL_FOCUS || event == FL_UNFOCUS) window()->redraw();
  return Fl_Button::handle(event);
}

void PushButton::draw() {
  Fl_Button::draw();
  const auto* dialog = dynamic_cast<const Dialog*>(window());
  if (dialog == nullptr || dialog->ButtonForEnter() != this || !active_r()) return;
  fl_rect(x(), y(), w(), h(), kAccentColor);
  fl_rect(x() + 1, y() + 1, w() - 2, h() - 2, kAccentColor);
}

ListBox::ListBox(int x, int y, int width, int height, Selection selection)
    : Fl_Browser(x, y, width, height) {
  type(selection == Selection::kOne ? FL_HOLD_BROWSER : FL_MULTI_BROWSER);
  format_char(kUnusedCharacter);
  when(FL_WHEN_CHANGED);
  // The address is registered, not the value, so an on_change assigned after construction takes
  // effect.
  callback(RunAction, &on_change);
}

void ListBox::Fill(const std::vector<std::string>& texts) {
  clear();
  for (const std::string& line : texts) add(line.c_str());
}

void ListBox::Select(size_t line, bool selected) {
  // FLTK counts lines from 1, and its 0 means no line.
  const int number = static_cast<int>(line) + 1;
  select(number, selected ? 1 : 0);
  if (selected) make_visible(number);
}

std::vector<size_t> ListBox::SelectedLines() const {
  std::vector<size_t> chosen;
  for (int number = 1; number <= size(); ++number) {
    if (selected(number) != 0) chosen.push_back(number - 1);
  }
  return chosen;
}

int ListBox::handle(int event) {
  if (event == FL_KEYBOARD && IsEnterKey()) {
    // If on_open is set, Enter is used up here even with nothing selected, when Open does nothing.
    if (!on_open) return 0;
    Open();
    return 1;
  }
  // With nothing selected, FLTK's Down would skip the first line.
  const bool starts_selecting = event == FL_KEYBOARD && Fl::event_key() == FL_Down &&
                                type() == FL_HOLD_BROWSER && value() == 0 && size() > 0;
  if (starts_selecting) {
    Select(0);
    // Select does not run the callback, but this selection is the user's doing and must reach
    // on_change.
    do_callback();
    return 1;
  }
  // FLTK goes first, so that the click has changed the selection before Open looks at it.
  const int handled = Fl_Browser::handle(event);
  if (event == FL_RELEASE && Fl::event_clicks() > 0 && on_open) {
    // Otherwise a further quick click could count as another double click.
    Fl::event_clicks(0);
    Open();
  }
  return handled;
}

void ListBox::Open() {
  if (!SelectedLines().empty()) on_open();
}

MenuBar::MenuBar(int width) : Fl_Menu_Bar(0, 0, width, kMenuBarHeight) { box(FL_THIN_UP_BOX); }

void MenuBar::Add(const std::string& path, Action action, int shortcut, int flags) {
  // A deque leaves its elements in place when it grows at the end, so the addresses given to FLTK
  // for earlier items stay valid.
  Action& stored = actions_.emplace_back(std::move(action));
  add(path.c_str(), shortcut, RunAction, &stored, flags);
}

}  // namespace qx::ui
