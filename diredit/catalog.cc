/*
 * Keeps a sorted copy of the directory in step with the directory itself. A change goes to the
 * directory first, and the copy then follows the outcome; failures are told through the callback
 * given at construction. The current record is held as an index, so whatever moves the records
 * must set it anew.
 */
#include "diredit/catalog.h"

#include <algorithm>
#include <new>

#include "diredit/strings.h"

namespace qx::diredit {

Catalog::Catalog(Complain complain) : complain_(std::move(complain)) {
  if (!DirEdScanDirectory(records_, sqlca_) && sqlca_.code != SQLCODE_NO_DIRECTORY &&
      sqlca_.code != SQLCODE_DIRECTORY_EMPTY) {
    complain_(ComplaintFor(sqlca_));
  }
  // DirEdInsertSorted searches by halves and relies on this order.
  std::ranges::stable_sort(records_, {}, &DirEdRecord::alias);
}

const DirEdRecord* Catalog::RequireCurrent() const {
  if (!index_) complain_({text::kNoSelection});
  return current();
}

std::string Catalog::CountText() const {
  if (records_.empty()) return has_had_records_ ? text::kNoRecords : "";
  return std::to_string(records_.size()) + " Records...";
}

bool Catalog::Add(DirEdRecord record) {
  if (!DirEdCatalog(record, sqlca_)) {
    complain_(ComplaintFor(sqlca_));
    return false;
  }
  DirEdInsertSorted(std::move(record));
  return true;
}

bool Catalog::Modify(DirEdRecord record) {
  const Modified outcome = DirEdModify(record, *current(), sqlca_);
  if (outcome != Modified::kYes) complain_(ComplaintFor(sqlca_));
  if (outcome == Modified::kNo) return false;

  // True is returned here all the same, so the record dialog closes after both complaints.
  if (outcome == Modified::kOldOneLost) {
    RemoveCurrent();
    complain_({text::kRecordLost});
  } else if (record.alias == current()->alias) {
    records_[*index_] = std::move(record);
  } else {
    RemoveCurrent();
    DirEdInsertSorted(std::move(record));
  }
  return true;
}

void Catalog::Delete() {
  if (DirEdUncatalog(*current(), sqlca_)) {
    RemoveCurrent();
  } else {
    complain_(ComplaintFor(sqlca_));
  }
}

void Catalog::DirEdInsertSorted(DirEdRecord record) {
  const auto place = std::ranges::upper_bound(records_, record.alias, {}, &DirEdRecord::alias);
  // Taken before the insertion, which invalidates `place`.
  const size_t index = place - records_.begin();
  try {
    records_.insert(place, std::move(record));
    index_ = index;
  } catch (const std::bad_alloc&) {
    // The directory has the record by now; only the copy lacks it.
    index_.reset();
    complain_({text::kListOutOfMemory});
  }
}

// The record after it becomes current, or else the one before.
void Catalog::RemoveCurrent() {
  records_.erase(records_.begin() + static_cast<ptrdiff_t>(*index_));
  has_had_records_ = true;
  // Of three records, removing index 2 makes 1 current, and removing index 0 leaves 0.
  index_ = records_.empty() ? std::nullopt : std::optional(std::min(*index_, records_.size() - 1));
}

}  // namespace qx::diredit
