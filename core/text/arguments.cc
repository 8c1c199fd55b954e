#include "core/text/arguments.h"

#include "core/text/host_refs.h"

namespace qx::core {
namespace {

int CountOf(const HostRefs& refs, HostRef item_list) {
  const ItemList* list = refs.At<const ItemList>(item_list);
  return list != nullptr ? list->count : 0;
}

}  // namespace

ArgumentSlot NameSlot(const char* text, NameClass name_class) {
  return text != nullptr ? term::Name{text, name_class} : ArgumentSlot();
}

ArgumentSlot NonEmptyNameSlot(const char* text, NameClass name_class) {
  return NameSlot(text != nullptr && *text != '\0' ? text : nullptr, name_class);
}

ArgumentSlot ConditionSlot(const HostRefs& refs, HostRef nodes) {
  const auto* first = refs.At<const ConditionNode>(nodes);
  return first != nullptr ? term::Node{first} : ArgumentSlot();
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

ArgumentSlot OwnTables(const HostRefs& refs, const QueryDescription& query) {
  const auto* tables = refs.At<const TableRef>(query.tables);
  if (tables == nullptr || query.first_table < 0) return {};
  return TableList(tables + query.first_table, query.table_count);
}

ArgumentSlot ColumnList(const HostRefs& refs, HostRef item_list) {
  const auto* words = refs.At<const int16_t>(item_list);
  return ArgumentSlot::List(CountOf(refs, item_list),
                            [&](int i) { return term::Column{words[i + 1]}; });
}

ArgumentSlot ValueList(const HostRefs& refs, HostRef nodes, HostRef item_list) {
  const auto* first = refs.At<const ConditionNode>(nodes);
  if (first == nullptr) return {};
  return ArgumentSlot::List(CountOf(refs, item_list), [&](int i) { return term::Node{first, i}; });
}

ArgumentSlot DirectionList(const HostRefs& refs, HostRef directions, HostRef item_list) {
  const auto* words = refs.At<const int16_t>(directions);
  return ArgumentSlot::List(CountOf(refs, item_list),
                            [&](int i) { return Always(words == nullptr || words[i] != 0); });
}

ArgumentSlot QuerySlot(const HostRefs& refs, const QueryDescription& query, bool keeps_scope) {
  if (query.table_count != 0) return term::Query{&query, keeps_scope};
  return ConditionSlot(refs, query.where);
}

}  // namespace qx::core
