// The window that is up while the models load.

#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/picture.h"
#include "platform/ui/widgets.h"

namespace qx::translator {

class Splash : public ui::Dialog {
 public:
  Splash();

 private:
  void Dismiss() override {}

  ui::Picture logo_;
  ui::Text title_shadow_;
  ui::Text title_;
  ui::Text notices_;
};

}  // namespace qx::translator
