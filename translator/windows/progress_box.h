// The box that names the worksheet in hand and offers Cancel.

#pragma once

#include <chrono>
#include <string_view>

#include "platform/ui/dialog.h"
#include "platform/ui/widgets.h"

namespace qx::translator {

class ProgressBox : public ui::Dialog {
 public:
  ProgressBox();

  void ShowFileName(std::string_view name);

  // Lets the windows work if they have waited long enough, and says whether Cancel has come.
  bool XlPumpMessages();

 private:
  void Dismiss() override { cancelled_ = true; }
  int handle(int event) override;

  ui::Text heading_;
  ui::Text file_name_;
  ui::PushButton cancel_;
  bool cancelled_ = false;
  std::chrono::milliseconds next_pump_{0};
};

}  // namespace qx::translator
