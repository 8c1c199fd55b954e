#include "standins/host/inserter.h"

#include <stdexcept>

namespace qx::host {

Inserter::Inserter(Database& db, const Table& table, const std::vector<std::string>& columns)
    : db_(db), request_(db.memory()), table_(request_.Ref(table)) {
  std::vector<Assignment> nulls;
  for (const std::string& column : columns) {
    nulls.push_back({column, Value::Null()});
    buffers_.emplace_back(db.memory().host());
  }
  change_ = request_.Change(nulls);
  nodes_ = db.memory().Array<ConditionNode>(change_.values, columns.size());
}

int16_t Inserter::Insert(const Row& row) {
  if (row.size() != nodes_.size()) throw std::length_error("each column needs one value");
  for (size_t i = 0; i < row.size(); ++i) {
    nodes_[i] = ConstantNode(EncodeValue(row[i], db_.memory(), buffers_[i]));
  }
  return db_.Call(&DatabaseOpTable::INSERT_ROW, table_, change_.items, change_.columns,
                  change_.values, nullptr, nullptr, nullptr);
}

}  // namespace qx::host
