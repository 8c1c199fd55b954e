// The controls for one side of the selection dialog: its path, its subdirectories and its drive.

#pragma once

#include <FL/Fl_Choice.H>
#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "translator/batch/directories.h"

namespace qx::translator {

class DirectoryPane {
 public:
  struct Layout {
    int left;
    int top;
    int list_width;
    int path_width;  // The path may reach across a neighbouring list.
    const char* heading;
    const char* list_caption;
    const char* drive_caption;
  };

  // Measured from the top of the pane.
  static constexpr int kCaptionTop = 2 * ui::kLineHeight + ui::kGap;
  static constexpr int kListTop = kCaptionTop + ui::kLineHeight;
  static constexpr int kListHeight = 190;
  static constexpr int kDriveTop = kListTop + kListHeight + ui::kGap;
  static constexpr int kHeight = kDriveTop + ui::kFieldHeight;

  // `on_moved` is called when the user has opened another directory.
  DirectoryPane(const Layout& layout, Directories& directories, Side side, ui::Action on_moved);

  void Refresh();

 private:
  void OpenSelectedDirectory();
  void OpenSelectedDrive();
  void FillDrives();

  Directories& directories_;
  Side side_;
  ui::Action on_moved_;
  std::vector<std::string> subdirectories_;
  std::vector<int> drives_;

  ui::Text heading_;
  ui::Text path_;
  ui::Caption list_caption_;
  ui::ListBox list_;
  ui::Caption drive_caption_;
  Fl_Choice drive_box_;
};

}  // namespace qx::translator
