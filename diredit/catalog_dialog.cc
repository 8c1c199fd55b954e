/*
 * Shows the catalog's records as a list, with the current one's fields beside it and buttons to
 * change them. The catalog holds the state and the widgets mirror it: Add, Modify and Delete work
 * on the catalog and then call Refresh, which fills the list, the count and the fields again.
 * Choosing a line changes just the current record and its fields.
 */
#include "diredit/catalog_dialog.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "diredit/record_dialog.h"
#include "diredit/strings.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text.h"

namespace qx::diredit {
namespace {

using ui::kGap;
using ui::kLineHeight;
using ui::kMargin;

constexpr int kListWidth = 136;
constexpr int kListTop = kMargin + kLineHeight;
constexpr int kListHeight = 144;

// The fields of the current record stand in a frame beside the list, as high as the list.
constexpr std::array kCaptions = {"Database:", "Comment:", "Node:", "Adapter:"};
constexpr int kFieldCount = static_cast<int>(kCaptions.size());
constexpr int kRowPitch = 30;
// Centers the rows in the frame: four rows span 3 * 30 and the height of a line, and half of what
// is left of 144 goes above them.
constexpr int kFieldsTop =
    kListTop + (kListHeight - (kFieldCount - 1) * kRowPitch - kLineHeight) / 2;
constexpr int kFrameLeft = 2 * kMargin + kListWidth;
constexpr int kInset = 12;
constexpr int kCaptionLeft = kFrameLeft + kInset;
constexpr int kCaptionWidth = 80;
constexpr int kFieldWidth = 264;  // Room for a comment of 30 characters.
constexpr int kFrameWidth = kInset + kCaptionWidth + kFieldWidth + kInset;

constexpr int kButtonTop = kListTop + kListHeight + kMargin;
constexpr int kWidth = kFrameLeft + kFrameWidth + kMargin;
constexpr int kHeight = kButtonTop + ui::kButtonHeight + kMargin;

constexpr int ButtonLeft(int place) { return kMargin + place * (ui::kButtonWidth + kGap); }

}  // namespace

CatalogDialog::CatalogDialog(Catalog catalog, ui::Action on_closed)
    : Dialog(kWidth, kHeight, "Database Manager Catalog"),
      catalog_(std::move(catalog)),
      on_closed_(std::move(on_closed)),
      count_(kMargin, kMargin, kListWidth, kLineHeight),
      list_(kMargin, kListTop, kListWidth, kListHeight),
      frame_(FL_ENGRAVED_FRAME, kFrameLeft, kListTop, kFrameWidth, kListHeight, nullptr),
      add_(ButtonLeft(0), kButtonTop, "&Add", [this] { Add(); }),
      modify_(ButtonLeft(1), kButtonTop, "&Modify", [this] { Modify(); }),
      delete_(ButtonLeft(2), kButtonTop, "&Delete", [this] { Delete(); }),
      quit_(kWidth - kMargin - ui::kButtonWidth, kButtonTop, "&Quit", [this] { Dismiss(); }) {
  int top = kFieldsTop;
  for (const char* caption : kCaptions) {
    captions_.emplace_back(kCaptionLeft, top, kCaptionWidth, kLineHeight, caption)
        .labelcolor(ui::kAccentColor);
    fields_.emplace_back(kCaptionLeft + kCaptionWidth, top, kFieldWidth, kLineHeight);
    top += kRowPitch;
  }
  list_.on_change = [this] { Choose(); };
  list_.on_open = [this] { Modify(); };
  SetFirstFocus(list_);
  Refresh();
}

// The owner's action runs last. In main.cc it makes the menu item available again, while this
// object lives on until the next catalog replaces it.
void CatalogDialog::Dismiss() {
  End();
  on_closed_();
}

// A click below the last line leaves the current record as it is.
void CatalogDialog::Choose() {
  // A line's number is also the record's index, as Refresh fills the list in the catalog's order.
  for (const size_t line : list_.SelectedLines()) catalog_.Select(line);
  if (catalog_.index()) list_.Select(*catalog_.index());
  ShowFields();
}

void CatalogDialog::Add() {
  // If the catalog refuses the record, the false it returns keeps the record dialog open for
  // another try.
  EditRecord(text::kAddCaption, {},
             [this](const DirEdRecord& record) { return catalog_.Add(record); });
  Refresh();
}

void CatalogDialog::Modify() {
  const DirEdRecord* current = catalog_.RequireCurrent();
  if (current == nullptr) return;
  // The record dialog works on a copy. Saving may move or erase the record that `current` points
  // to, so the pointer must not be used afterwards.
  EditRecord(text::kEditCaption, *current,
             [this](const DirEdRecord& record) { return catalog_.Modify(record); });
  Refresh();
}

void CatalogDialog::Delete() {
  constexpr size_t kYes = 0;
  // Without a current record this ends before the question is asked.
  if (catalog_.RequireCurrent() == nullptr ||
      ui::ShowMessageBox({.caption = text::kDeleteCaption,
                          .text = text::kAskDelete,
                          .icon = ui::PaintQuestionIcon,
                          .buttons = {{"&Yes"}, {"&No"}}}) != kYes) {
    return;
  }
  catalog_.Delete();
  Refresh();
}

void CatalogDialog::Refresh() {
  std::vector<std::string> aliases;
  for (const DirEdRecord& record : catalog_.records()) {
    aliases.push_back(ui::OemToScreen(record.alias));
  }
  list_.Fill(aliases);
  if (catalog_.index()) list_.Select(*catalog_.index());
  count_.Set(catalog_.CountText());
  ShowFields();
}

void CatalogDialog::ShowFields() {
  // Without a current record these empty texts blank the fields.
  std::vector<std::string> texts(fields_.size());
  if (const DirEdRecord* record = catalog_.current()) {
    // In the order of kCaptions. A new caption needs its text here, as the loop below reads one
    // for each field.
    texts = {record->database, record->comment, record->node, {record->adapter}};
  }
  for (size_t n = 0; n < fields_.size(); ++n) fields_[n].Set(ui::OemToScreen(texts[n]));
}

}  // namespace qx::diredit
