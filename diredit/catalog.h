// The directory as DIREDIT shows it: a copy in the order of the aliases, with a current record.

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diredit/requests.h"

namespace qx::diredit {

class Catalog {
 public:
  using Complain = std::function<void(const Complaint&)>;

  // Reads the directory. One that is absent or empty is no cause for complaint.
  explicit Catalog(Complain complain);

  const std::vector<DirEdRecord>& records() const { return records_; }
  std::optional<size_t> index() const { return index_; }
  void Select(size_t index) { index_ = index; }

  // Null if there is none.
  const DirEdRecord* current() const { return index_ ? &records_[*index_] : nullptr; }

  // The same, but complains if there is none.
  const DirEdRecord* RequireCurrent() const;

  // Empty as long as there has never been a record.
  std::string CountText() const;

  // The first two give false if the record was refused and is worth correcting. The last two need a
  // current record.
  bool Add(DirEdRecord record);
  bool Modify(DirEdRecord record);
  void Delete();

 private:
  void DirEdInsertSorted(DirEdRecord record);
  void RemoveCurrent();

  Complain complain_;
  std::vector<DirEdRecord> records_;
  std::optional<size_t> index_;
  bool has_had_records_ = false;
  Sqlca sqlca_ = {};
};

}  // namespace qx::diredit
