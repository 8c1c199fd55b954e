/*
 * Runs the main window and, through the BatchProgress methods, follows a batch as it goes.
 * RefreshSource reads the source directory and passes on to RefreshTarget, which ends in
 * UpdateButtons, so a change of directory brings everything after it up to date. Translate hands
 * the selected names to XlTranslateSelection together with this dialog, whose batch methods then
 * show how far the work has come. Line numbers of the list are indexes into worksheets_, and both
 * are filled together.
 */
#include "translator/windows/selection_dialog.h"

#include <FL/Fl.H>

#include "platform/ui/text.h"
#include "translator/windows/about_box.h"
#include "translator/windows/help_window.h"

namespace qx::translator {
namespace {

using ui::kGap;
using ui::kMargin;

// From the left: the source's directories, its worksheets, a line, and the target's directories.
constexpr int kListWidth = 200;
constexpr int kWorksheetsLeft = kMargin + kListWidth + kGap;
constexpr int kDividerLeft = kWorksheetsLeft + kListWidth + kMargin;
// The 1 is the divider's own width, as given to divider_ in the constructor.
constexpr int kTargetLeft = kDividerLeft + 1 + kMargin;
constexpr int kWidth = kTargetLeft + kListWidth + kMargin;

constexpr int kPaneTop = ui::kMenuBarHeight + kMargin - kGap / 2;
constexpr int kButtonTop = kPaneTop + DirectoryPane::kHeight + kMargin + kGap;
constexpr int kHeight = kButtonTop + ui::kButtonHeight + kMargin;

constexpr DirectoryPane::Layout kSourceLayout = {.left = kMargin,
                                                 .top = kPaneTop,
                                                 .list_width = kListWidth,
                                                 .path_width = 2 * kListWidth + kGap,
                                                 .heading = "From",
                                                 .list_caption = "&Source directory:",
                                                 .drive_caption = "&Drive:"};

constexpr DirectoryPane::Layout kTargetLayout = {.left = kTargetLeft,
                                                 .top = kPaneTop,
                                                 .list_width = kListWidth,
                                                 .path_width = kListWidth,
                                                 .heading = "To",
                                                 .list_caption = "Tar&get directory:",
                                                 .drive_caption = "Dri&ve:"};

// Buttons are counted from the right, from 1.
constexpr int ButtonLeft(int place) {
  // Adding kGap back cancels the gap after the last button: place 1 starts at kWidth - kMargin -
  // kButtonWidth, and each further place one button and one gap more to the left.
  return kWidth - kMargin + kGap - place * (ui::kButtonWidth + kGap);
}

}  // namespace

SelectionDialog::SelectionDialog(const Translator& translator)
    : Dialog(kWidth, kHeight, XlMessageText(Message::kTitle)),
      translator_(translator),
      menu_(kWidth),
      source_(kSourceLayout, directories_, Side::kSource, [this] { RefreshSource(); }),
      worksheet_caption_(kWorksheetsLeft, kPaneTop + DirectoryPane::kCaptionTop, kListWidth,
                         "&Worksheets (*.WK3):", &worksheet_list_),
      worksheet_list_(kWorksheetsLeft, kPaneTop + DirectoryPane::kListTop, kListWidth,
                      DirectoryPane::kHeight - DirectoryPane::kListTop,
                      ui::ListBox::Selection::kMany),
      divider_(FL_FLAT_BOX, kDividerLeft, kPaneTop, 1, DirectoryPane::kHeight, nullptr),
      target_(kTargetLayout, directories_, Side::kTarget, [this] { RefreshTarget(); }),
      translate_(ButtonLeft(3), kButtonTop, "&Translate", [this] { Translate(); }),
      exit_(ButtonLeft(2), kButtonTop, "E&xit", [this] { End(); }),
      help_(ButtonLeft(1), kButtonTop, XlMessageText(Message::kHelpButton), [] { ShowHelp(); }) {
  // FLTK keeps only the pointer to an icon label, so the string is static and outlives the window.
  static const std::string kMinimizedTitle = XlMessageText(Message::kShortTitle);
  iconlabel(kMinimizedTitle.c_str());
  divider_.color(FL_DARK2);
  worksheet_list_.on_change = [this] { UpdateButtons(); };
  SetFirstFocus(worksheet_list_);
  AddMenu();
  RefreshSource();
}

void SelectionDialog::AddMenu() {
  // After its tab the text names the shortcut, which FLTK spells out by itself.
  const std::string exit = XlMessageText(Message::kExitMenuItem);
  menu_.Add("&File/" + XlMessageText(Message::kAboutMenuItem), ShowAboutBox, 0, FL_MENU_DIVIDER);
  // FL_F + 4 is F4. A text without a tab is used whole, since find then gives npos.
  menu_.Add(
      "&File/" + exit.substr(0, exit.find('\t')), [this] { End(); }, FL_ALT + FL_F + 4);
}

void SelectionDialog::RefreshSource() {
  const ui::WaitCursor wait(*this);
  source_.Refresh();
  worksheets_ = ListWorksheets(directories_.path(Side::kSource));
  std::vector<std::string> lines;
  // Only the list gets converted names; worksheets_ keeps them as they were read, for use in
  // Translate.
  for (const std::string& name : worksheets_) lines.push_back(ui::OemToScreen(name));
  worksheet_list_.Fill(lines);
  RefreshTarget();
}

void SelectionDialog::RefreshTarget() {
  const ui::WaitCursor wait(*this);
  target_.Refresh();
  UpdateButtons();
}

void SelectionDialog::UpdateButtons() {
  if (worksheet_list_.SelectedLines().empty()) {
    // The focus leaves the button before it is deactivated, since an inactive widget cannot use
    // the keys.
    if (Fl::focus() == &translate_) worksheet_list_.take_focus();
    translate_.deactivate();
    SetDefaultButton(exit_);
  } else {
    translate_.activate();
    SetDefaultButton(translate_);
  }
}

void SelectionDialog::Translate() {
  Selection selection = {.source_directory = directories_.path(Side::kSource),
                         .target_directory = directories_.path(Side::kTarget)};
  batch_lines_ = worksheet_list_.SelectedLines();
  for (const size_t line : batch_lines_) selection.names.push_back(worksheets_[line]);
  XlTranslateSelection(translator_, selection, *this);
  // The worksheet list is not filled again, so that lines the batch left selected stay so.
  RefreshTarget();
}

// Esc often comes once too often after a message box, and must not end the program.
void SelectionDialog::Dismiss() {
  // A close is ignored during a batch too, since the batch still uses this dialog.
  if (Fl::event() == FL_CLOSE && !progress_) End();
}

int SelectionDialog::handle(int event) {
  // In a drive box, Enter belongs to its list of drives and presses no button.
  const bool in_drive_box = dynamic_cast<Fl_Choice*>(Fl::focus()) != nullptr;
  if (event == FL_KEYBOARD && ui::IsEnterKey() && in_drive_box) return 1;
  return Dialog::handle(event);
}

void SelectionDialog::BeginBatch() {
  wait_cursor_.emplace(*this);
  deactivate();
  progress_.emplace().ShowModal();
}

// Undoes BeginBatch. The dialog is activated before its list takes the focus, and UpdateButtons
// comes last because the finished files have lost their selection: if no line is left selected,
// Exit becomes the default button.
void SelectionDialog::EndBatch() {
  progress_.reset();
  activate();
  worksheet_list_.take_focus();
  wait_cursor_.reset();
  UpdateButtons();
}

// progress_ is used unchecked, so this may be called only between BeginBatch and EndBatch.
void SelectionDialog::BeginFile(size_t index) {
  worksheet_list_.Select(batch_lines_[index]);
  progress_->ShowFileName(worksheets_[batch_lines_[index]]);
}

void SelectionDialog::EndFile(size_t index) { worksheet_list_.Select(batch_lines_[index], false); }

}  // namespace qx::translator
