#include "core/text/arguments.h"

#include "core/text/host_refs.h"

namespace qx::core {
namespace {

int CountOf(HostRef item_list) { return item_list != 0 ? At<const ItemList>(item_list)->count : 0; }

}  // namespace

ArgumentSlot NameSlot(const char* text, NameClass name_class) {
  return text != nullptr ? term::Name{text, name_class} : ArgumentSlot();
}

ArgumentSlot NonEmptyNameSlot(const char* text, NameClass name_class) {
  return NameSlot(text != nullptr && *text != '\0' ? text : nullptr, name_class);
}

ArgumentSlot ConditionSlot(HostRef nodes) {
  return nodes != 0 ? term::Node{At<const ConditionNode>(nodes)} : ArgumentSlot();
}

ArgumentSlot NameList(const char* const* texts, int count, NameClass name_class) {
  if (texts == nullptr) return {};
  return ArgumentSlot::List(count, [&](int i) { return term::Name{texts[i], name_class}; });
}

ArgumentSlot TableList(const TableRef* tables, int count) {
  if (tables == nullptr) return {};
  return ArgumentSlot::List(
      count, [&](int i) { return term::Table{.table = &tables[i], .is_listed = true}; });
}

ArgumentSlot OwnTables(const QueryDescription& query) {
  if (query.tables == 0 || query.first_table < 0) return {};
  return TableList(At<const TableRef>(query.tables) + query.first_table, query.table_count);
}

ArgumentSlot ColumnList(HostRef item_list) {
  const auto* words = At<const int16_t>(item_list);
  return ArgumentSlot::List(CountOf(item_list), [&](int i) { return term::Column{words[i + 1]}; });
}

ArgumentSlot ValueList(HostRef nodes, HostRef item_list) {
  if (nodes == 0) return {};
  return ArgumentSlot::List(CountOf(item_list), [&](int i) {
    return term::Node{At<const ConditionNode>(nodes), i};
  });
}

ArgumentSlot DirectionList(HostRef directions, HostRef item_list) {
  const auto* words = At<const int16_t>(directions);
  return ArgumentSlot::List(CountOf(item_list),
                            [&](int i) { return Always(words == nullptr || words[i] != 0); });
}

ArgumentSlot QuerySlot(const QueryDescription& query, bool keeps_scope) {
  return query.table_count != 0 ? term::Query{&query, keeps_scope} : ConditionSlot(query.where);
}

}  // namespace qx::core
