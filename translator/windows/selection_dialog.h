// The translator's main window, in which the user picks worksheets and directories.

#pragma once

#include <FL/Fl_Box.H>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/widgets.h"
#include "translator/batch/batch.h"
#include "translator/batch/directories.h"
#include "translator/windows/directory_pane.h"
#include "translator/windows/progress_box.h"

namespace qx::translator {

// BatchProgress is a private base, so only the dialog's own methods can pass it to a batch, as
// Translate does.
class SelectionDialog : public ui::Dialog, private BatchProgress {
 public:
  explicit SelectionDialog(const Translator& translator);

 private:
  void AddMenu();
  void RefreshSource();
  void RefreshTarget();
  void UpdateButtons();
  void Translate();

  void Dismiss() override;
  int handle(int event) override;

  void BeginBatch() override;
  void EndBatch() override;
  void BeginFile(size_t index) override;
  void EndFile(size_t index) override;
  // Valid only from BeginBatch to EndBatch, as progress_ is empty at other times.
  bool XlPumpMessages() override { return progress_->XlPumpMessages(); }

  // Held by reference, so it must outlive the dialog.
  const Translator& translator_;
  // Shared by both panes, which are given it when they are built, and so declared before them.
  Directories directories_;
  std::vector<std::string> worksheets_;  // The lines of the list.
  std::vector<size_t> batch_lines_;      // Those that were selected when the batch began.
  // Also the sign that a batch is running, which Dismiss tests.
  std::optional<ProgressBox> progress_;
  std::optional<ui::WaitCursor> wait_cursor_;

  ui::MenuBar menu_;
  DirectoryPane source_;
  ui::Caption worksheet_caption_;
  ui::ListBox worksheet_list_;
  Fl_Box divider_;
  DirectoryPane target_;
  ui::PushButton translate_;
  ui::PushButton exit_;
  ui::PushButton help_;
};

}  // namespace qx::translator
