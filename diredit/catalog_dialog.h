// The list of databases, with the current one's fields beside it.

#pragma once

#include <FL/Fl_Box.H>

#include <deque>

#include "diredit/catalog.h"
#include "platform/ui/dialog.h"
#include "platform/ui/widgets.h"

namespace qx::diredit {

class CatalogDialog : public ui::Dialog {
 public:
  CatalogDialog(Catalog catalog, ui::Action on_closed);

 private:
  void Dismiss() override;

  void Choose();
  void Add();
  void Modify();
  void Delete();

  void Refresh();
  void ShowFields();

  Catalog catalog_;
  // Run by Dismiss, after the dialog has ended.
  ui::Action on_closed_;

  ui::Text count_;
  ui::ListBox list_;
  Fl_Box frame_;
  // A deque, since adding at its end leaves the earlier widgets where they are: FLTK widgets
  // cannot be copied or moved, and their window points to them.
  std::deque<ui::Text> captions_;
  std::deque<ui::Text> fields_;
  ui::PushButton add_;
  ui::PushButton modify_;
  ui::PushButton delete_;
  ui::PushButton quit_;
};

}  // namespace qx::diredit
