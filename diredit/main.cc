// diredit, which shows and changes the directory of EEDM databases.

#include <iostream>
#include <new>
#include <optional>

#include "diredit/about_box.h"
#include "diredit/catalog_dialog.h"
#include "diredit/error_box.h"
#include "diredit/strings.h"

namespace qx::diredit {
namespace {

constexpr int kLeft = 75;
constexpr int kTop = 50;
constexpr int kWidth = 400;
constexpr int kHeight = 200;
constexpr const char* kCatalogItem = "&Catalog...";

class MainWindow : public ui::Dialog {
 public:
  MainWindow() : Dialog(kWidth, kHeight, text::kTitle) {
    color(FL_WHITE);
    menu_.Add("&File/&About Catalog Tool...", ShowAboutBox, 0, FL_MENU_DIVIDER);
    menu_.Add("&File/E&xit", [this] { End(); });
    menu_.Add(kCatalogItem, [this] { OpenCatalog(); });
  }

  void Run() {
    Show();
    position(kLeft, kTop);
    OpenCatalog();
    WaitForEnd();
  }

 private:
  // The directory is read anew each time.
  void OpenCatalog() {
    try {
      const ui::WaitCursor wait(*this);
      // Destroys the dialog of the last time, if there is one. That one has been dismissed, for
      // the menu item is inactive while a catalog is open.
      catalog_.emplace(Catalog(DirEdShowError), [this] { OfferCatalog(true); });
    } catch (const std::bad_alloc&) {
      // The menu item stays active, so the user can try again.
      return DirEdShowError({text::kOutOfMemory});
    }
    // Keeps a second catalog from being opened until this one's Dismiss runs the action given
    // above.
    OfferCatalog(false);
    catalog_->set_non_modal();
    catalog_->Show();
  }

  void OfferCatalog(bool offered) {
    // Sets the item's flags as a whole, so 0 makes it active again.
    menu_.mode(menu_.find_index(kCatalogItem), offered ? 0 : FL_MENU_INACTIVE);
    menu_.redraw();
  }

  ui::MenuBar menu_{kWidth};
  std::optional<CatalogDialog> catalog_;
};

}  // namespace
}  // namespace qx::diredit

int main() {
  // Must come before a window is made; without a display the program ends with status 1.
  if (!qx::ui::OpenDesktop("diredit")) {
    std::cerr << "diredit: Cannot open the display\n";
    return 1;
  }
  qx::ui::SetProgramIcon(qx::diredit::PaintLogo);
  qx::diredit::MainWindow().Run();
}
