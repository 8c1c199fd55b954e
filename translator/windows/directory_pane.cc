/*
 * Shows one side's directory from the shared Directories object and lets the user open a
 * subdirectory or a drive. Refresh fills the controls from the current path. After a successful
 * move the pane only calls on_moved_, so the receiver must call Refresh for the new place to
 * appear.
 */
#include "translator/windows/directory_pane.h"

#include <utility>

#include "platform/ascii.h"
#include "platform/drives.h"
#include "platform/ui/text.h"

namespace qx::translator {
namespace {

using ui::kLineHeight;

constexpr int kDriveCaptionWidth = 52;
// Half the height difference, which centres the caption beside the taller field.
constexpr int kDriveCaptionDrop = (ui::kFieldHeight - kLineHeight) / 2;

}  // namespace

DirectoryPane::DirectoryPane(const Layout& layout, Directories& directories, Side side,
                             ui::Action on_moved)
    : directories_(directories),
      side_(side),
      on_moved_(std::move(on_moved)),
      heading_(layout.left, layout.top, layout.path_width, kLineHeight, layout.heading),
      path_(layout.left, layout.top + kLineHeight, layout.path_width, kLineHeight),
      list_caption_(layout.left, layout.top + kCaptionTop, layout.list_width, layout.list_caption,
                    &list_),
      list_(layout.left, layout.top + kListTop, layout.list_width, kListHeight),
      drive_caption_(layout.left, layout.top + kDriveTop + kDriveCaptionDrop, kDriveCaptionWidth,
                     layout.drive_caption, &drive_box_),
      drive_box_(layout.left + kDriveCaptionWidth, layout.top + kDriveTop,
                 layout.list_width - kDriveCaptionWidth, ui::kFieldHeight) {
  heading_.labelfont(FL_HELVETICA_BOLD);
  heading_.labelcolor(ui::kAccentColor);
  list_.on_open = [this] { OpenSelectedDirectory(); };
  // An FLTK callback is a plain function pointer and cannot capture, so the pane travels as the
  // user data. The pane must therefore keep its address.
  drive_box_.callback(
      [](Fl_Widget*, void* pane) { static_cast<DirectoryPane*>(pane)->OpenSelectedDrive(); }, this);
}

void DirectoryPane::Refresh() {
  const std::string& path = directories_.path(side_);
  path_.Set(ui::OemToScreen(path));
  subdirectories_ = ListSubdirectories(path);
  std::vector<std::string> lines;
  // The lines are converted and bracketed for display, so subdirectories_ keeps the real names in
  // the same order, and a line's index finds its name.
  for (const std::string& name : subdirectories_)
    lines.push_back('[' + ui::OemToScreen(name) + ']');
  list_.Fill(lines);
  FillDrives();
}

void DirectoryPane::FillDrives() {
  // Needs a path that starts with a drive letter.
  const int current = platform::DriveNumber(directories_.path(side_).front());
  drives_ = platform::ListDrives();
  drive_box_.clear();
  for (const int drive : drives_) {
    const std::string entry = std::string("[-") + AsciiLower(platform::DriveLetter(drive)) + "-]";
    const int index = drive_box_.add(entry.c_str());
    // Entries and drives_ share their indexes. Drive C reads "[-c-]".
    if (drive == current) drive_box_.value(index);
  }
}

void DirectoryPane::OpenSelectedDirectory() {
  // Needs a selected line, as front() of an empty list is undefined.
  const size_t line = list_.SelectedLines().front();
  if (directories_.OpenSubdirectory(side_, subdirectories_[line])) on_moved_();
}

void DirectoryPane::OpenSelectedDrive() {
  if (directories_.OpenDrive(side_, drives_[drive_box_.value()])) {
    on_moved_();
  } else {
    // The box already shows the drive that would not open, so refilling it selects the current one
    // again.
    FillDrives();
  }
}

}  // namespace qx::translator
