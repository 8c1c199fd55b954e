// A module-wide list of records that several hosts own, chained through their member `next`.
#pragma once

namespace qx {

template <typename Record>
class RecordList {
 public:
  bool empty() const { return first_ == nullptr; }

  void PushFront(Record* record) {
    record->next = first_;
    first_ = record;
  }

  // The first record that `matches`, or null.
  template <typename Predicate>
  Record* Find(Predicate matches) const {
    Record* record = first_;
    while (record != nullptr && !matches(*record)) record = record->next;
    return record;
  }

  // Compares addresses only, so `record` may be any pointer.
  bool Contains(const Record* record) const {
    return Find([record](const Record& listed) { return &listed == record; }) != nullptr;
  }

  // `record` must be in the list.
  void Remove(const Record* record) {
    Record** link = &first_;
    while (*link != record) link = &(*link)->next;
    *link = record->next;
  }

 private:
  Record* first_ = nullptr;
};

}  // namespace qx
