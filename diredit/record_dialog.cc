/*
 * Edits one record in a modal dialog, on a copy, so that the caller's record stays as it is. Each
 * Field is bound to one text of that copy, shows it in the screen's characters and reads it back
 * as OEM characters on Save. Save then hands the copy to the caller's function, and the dialog
 * ends if this accepts it; otherwise it stays open with what was entered.
 */
#include "diredit/record_dialog.h"

#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>

#include <string>

#include "platform/ascii.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"

namespace qx::diredit {
namespace {

using ui::kButtonWidth;
using ui::kFieldHeight;
using ui::kGap;
using ui::kMargin;

constexpr int kCaptionWidth = 84;
constexpr int kFieldLeft = kMargin + kCaptionWidth;
constexpr int kNameWidth = 132;
constexpr int kCommentWidth = 280;
constexpr int kChoiceWidth = 52;
constexpr int kCaptionDrop = (kFieldHeight - ui::kLineHeight) / 2;
constexpr int kWidth = kFieldLeft + kCommentWidth + kMargin;

constexpr int RowTop(int row) { return kMargin + row * (kFieldHeight + kGap); }

constexpr int kAdapterRow = 4;
constexpr int kButtonTop = RowTop(kAdapterRow + 1) + kGap;

// Edits one text of a record.
class Field : public Fl_Input {
 public:
  enum class Kind { kName, kComment };

  Field(int row, const char* caption, Kind kind, std::string& text)
      : Fl_Input(kFieldLeft, RowTop(row), kind == Kind::kName ? kNameWidth : kCommentWidth,
                 kFieldHeight),
        caption_(kMargin, RowTop(row) + kCaptionDrop, kCaptionWidth, caption, this),
        text_(text) {
    // The limits are the sizes in DirectoryEntry; the database and the node share that of the
    // alias.
    maximum_size(kind == Kind::kName ? sizeof(DirectoryEntry::alias)
                                     : sizeof(DirectoryEntry::comment));
    // Names are raised to capitals at each change. A comment does not call back and keeps its
    // case.
    when(kind == Kind::kName ? FL_WHEN_CHANGED : FL_WHEN_NEVER);
    callback([](Fl_Widget* self) { static_cast<Field*>(self)->RaiseCase(); });
    Refill();
  }

  void Refill() { value(ui::OemToScreen(text_).c_str()); }

  // A text that was left alone keeps even the bytes that the screen cannot show.
  void ReadBack() {
    if (value() == ui::OemToScreen(text_)) return;
    // Cut again after the conversion, in OEM bytes. Trimming comes last, so that no blank is left
    // at the cut.
    const std::string entered = ui::ScreenToOem(value()).substr(0, maximum_size());
    text_ = TrimEnd(entered);
  }

 private:
  void RaiseCase() {
    // Setting the value moves the cursor. ASCII capitals take as many bytes as small letters, so
    // the old position still fits.
    const int cursor = position();
    value(AsciiUpper(value()).c_str());
    position(cursor);
  }

  ui::Caption caption_;
  std::string& text_;
};

class RecordDialog : public ui::Dialog {
 public:
  RecordDialog(const char* caption, const DirEdRecord& record,
               const std::function<bool(const DirEdRecord&)>& save)
      : Dialog(kWidth, kButtonTop + ui::kButtonHeight + kMargin, caption),
        record_(record),
        save_record_(save) {
    // setonly() clears the other radio buttons of the group, so both need their type first.
    first_adapter_.type(FL_RADIO_BUTTON);
    second_adapter_.type(FL_RADIO_BUTTON);
    (record.adapter == '1' ? second_adapter_ : first_adapter_).setonly();
    SetFirstFocus(alias_);
    SetDefaultButton(save_);
  }

 private:
  void Save() {
    const auto fields = {&alias_, &database_, &comment_, &node_};
    for (Field* field : fields) field->ReadBack();
    record_.adapter = second_adapter_.value() != 0 ? '1' : '0';
    // A database entered as SALES without an alias gets the alias SALES.
    if (record_.alias.empty()) record_.alias = record_.database;
    // Shows the alias filled in and the texts as trimmed, in case the record is refused.
    for (Field* field : fields) field->Refill();
    if (save_record_(record_)) End();
  }

  // Must be declared before the fields, which hold references to its texts.
  DirEdRecord record_;
  // The caller's function must live until the dialog ends, which holds because EditRecord runs it
  // modally.
  const std::function<bool(const DirEdRecord&)>& save_record_;

  Field alias_{0, "Alias:", Field::Kind::kName, record_.alias};
  Field database_{1, "Database:", Field::Kind::kName, record_.database};
  Field comment_{2, "Comment:", Field::Kind::kComment, record_.comment};
  Field node_{3, "Node:", Field::Kind::kName, record_.node};
  ui::Caption adapter_caption_{kMargin, RowTop(kAdapterRow) + kCaptionDrop, kCaptionWidth,
                               "Adapter:", &first_adapter_};
  Fl_Round_Button first_adapter_{kFieldLeft, RowTop(kAdapterRow), kChoiceWidth, kFieldHeight, "0"};
  Fl_Round_Button second_adapter_{kFieldLeft + kChoiceWidth, RowTop(kAdapterRow), kChoiceWidth,
                                  kFieldHeight, "1"};
  ui::PushButton save_{kWidth - kMargin - 2 * kButtonWidth - kGap, kButtonTop, "&Save",
                       [this] { Save(); }};
  ui::PushButton cancel_{kWidth - kMargin - kButtonWidth, kButtonTop, "&Cancel", [this] { End(); }};
};

}  // namespace

void EditRecord(const char* caption, const DirEdRecord& record,
                const std::function<bool(const DirEdRecord&)>& save) {
  RecordDialog(caption, record, save).RunModal();
}

}  // namespace qx::diredit
