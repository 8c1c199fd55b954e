// How each kind of term is written. The larger ones expand a further pattern, so that the dialect
// stays in the template.

#include <algorithm>
#include <utility>

#include "core/text/emitters.h"
#include "core/text/expansion.h"
#include "core/text/host_refs.h"
#include "core/text/pattern_numbers.h"
#include "quarrix/controller.h"

namespace qx::core {
namespace {

Answer AnswerOf(bool truth) { return truth ? Answer::kTrue : Answer::kFalse; }

void Write(Expansion& /*expansion*/, const term::Nothing& /*nothing*/) {}

void Write(Expansion& expansion, const term::Name& name) { CoreEmitIdentifier(expansion, name); }

void Write(Expansion& expansion, const term::Literal& value) { CoreEmitValue(expansion, value); }

void Write(Expansion& expansion, const term::NativeText& native) {
  CoreEmitText(expansion, native.text);
}

// The pattern's text is copied as it stands. Nothing in it is expanded, unlike a pattern that goes
// through CoreExpandPattern.
void Write(Expansion& expansion, const term::PatternText& copied) {
  expansion.out.Put(expansion.dialect.text(copied.pattern));
}

// Each "?" outside quotes is the marker of the next parameter.
void WriteWithMarkers(Expansion& expansion, std::string_view sql) {
  const char escape = expansion.dialect.characters().quote_escape;
  int16_t number = 0;
  char open_quote = '\0';
  // Set while the character just read was an escape inside quotes. With a backslash as the escape,
  // 'a\'?' ? has one marker: the escaped quote does not close the text, so the first "?" is still
  // inside it and the second becomes number 1.
  bool is_escaped = false;
  for (const char c : sql) {
    if (open_quote == '\0') {
      if (c == '\'' || c == '"') open_quote = c;
      if (c == '?') expansion.out.NoteMarker(++number);
    } else if (!std::exchange(is_escaped, false)) {
      if (c == open_quote) open_quote = '\0';
      // A doubled quote needs no case of its own, as it closes the text and opens it again at
      // once. If the escape is the quote character itself, it has just closed the text, and the
      // test of open_quote keeps it from escaping what follows.
      is_escaped = c == escape && open_quote != '\0';
    }
    expansion.out.Put(c);
  }
}

void Write(Expansion& expansion, const term::HostText& host_text) {
  const std::optional<std::string> text = ConvertForOutput(expansion, host_text.text);
  if (!text) return;
  if (host_text.has_markers) return WriteWithMarkers(expansion, *text);
  expansion.out.Put(*text);
}

void Write(Expansion& expansion, const term::SetupText& setup) {
  std::optional<std::string> text = ConvertForOutput(expansion, setup.text);
  if (!text || text->empty()) return;
  // The text begins with the separator that it uses, so "/a/b" with ";" asked for becomes ";a;b".
  // The character must be copied first: replace takes it by reference, and a reference to the
  // front would change with the first replacement.
  const char own_separator = text->front();
  std::ranges::replace(*text, own_separator, setup.separator);
  expansion.out.Put(*text);
}

void Write(Expansion& expansion, const term::TextRequest& request) {
  PatternCall call;
  call[kConditionSlot] = term::Name{request.text};
  CoreExpandPattern(expansion, pattern::kTextRequest, call);
}

void Write(Expansion& expansion, const term::CoreIdentity& /*identity*/) {
  PatternCall call;
  call[kTableSlot] = Number(DateNumber(expansion.dialect.date()));
  call[kColumnsSlot] = Number(DateNumber(kCoreDate));
  call[kExtraSlot] = NameSlot(expansion.product_name);
  CoreExpandPattern(expansion, pattern::kCoreIdentity, call);
}

void Write(Expansion& expansion, const term::Marker& marker) {
  PatternCall call;
  // The slot stays empty if the database's markers are not numbered, but the number is noted
  // either way.
  if (marker.shows_number) call[kValuesSlot] = Number(marker.number);
  expansion.out.NoteMarker(marker.number);
  CoreExpandPattern(expansion, pattern::kMarker, call);
}

// The owner, the name and perhaps the alias, where both patterns that name a table expect them.
PatternCall NamesOf(const HostRefs& refs, const TableRef& table, NameClass name_class,
                    bool with_alias) {
  // The callers add to this call: a table fills the option and table slots, and a column the
  // condition slot. Those must stay free here.
  PatternCall call;
  call[kColumnsSlot] = NameSlot(refs.Text(table.qualifier), NameClass::kOwner);
  call[kValuesSlot] = term::Name{refs.Text(table.name), name_class};
  if (with_alias) call[kExtraSlot] = NameSlot(refs.Text(table.alias), NameClass::kAlias);
  return call;
}

void Write(Expansion& expansion, const term::Table& table) {
  // The alias is passed just for a table that is listed inside a query. Without a scope there is
  // none, even if the reference has one.
  PatternCall call =
      NamesOf(expansion.refs, *table.table, table.name_class, table.is_listed && expansion.scope);
  // The pattern uses up one bit with each test, so the alternate setting fails the tests before
  // the last five.
  call[kOptionSlot] = term::Test{expansion.settings.table_tests()};
  call[kTableSlot] = NameSlot(expansion.default_owner, NameClass::kOwner);
  CoreExpandPattern(expansion, pattern::kTable, call);
}

void Write(Expansion& expansion, const term::ColumnName& column) {
  // Another kind of item fails the expansion, and nothing is written for it. The item for all
  // columns does not come this way from a column reference, which replaces it by a pattern's text
  // first.
  if (column.item->kind != ITEM_COLUMN_NAME) return expansion.out.Fail(Outcome::kBadData);
  CoreEmitIdentifier(expansion, {expansion.refs.Text(column.item->ref), NameClass::kColumn});
}

// The reference is resolved, so the scope has the item.
void Write(Expansion& expansion, const term::Column& column) {
  const Scope& scope = *expansion.scope;
  const SelectItem& item = scope.items[column.index];
  Term name = term::ColumnName{&item};
  if (item.kind == ITEM_ALL_COLUMNS) name = term::PatternText{pattern::kAllColumns};
  // A column whose table index lies outside the scope's qualified tables is written by its bare
  // name.
  if (scope.tables == nullptr || item.table < 0 || item.table >= scope.qualified_tables) {
    CoreSubstitute(expansion, name);
    return;
  }
  PatternCall call = NamesOf(expansion.refs, scope.tables[item.table], NameClass::kTable, true);
  call[kConditionSlot] = name;
  CoreExpandPattern(expansion, pattern::kColumn, call);
}

void Write(Expansion& expansion, const term::Definition& definition) {
  const ColumnDefinition& column = *definition.column;
  PatternCall call;
  call[kOptionSlot] = Always(column.not_null != 0);
  call[kTableSlot] = term::TypeName{&column};
  call[kValuesSlot] = term::Name{expansion.refs.Text(column.name), NameClass::kNewName};
  // Reads the flag that the type's pattern leaves behind, so it tells of this column only after
  // the type in the table slot has been expanded.
  call[kConditionSlot] = term::FlipFlop{.is_test = true};
  call[kExtraSlot] = NonEmptyNameSlot(expansion.refs.Text(column.options));
  CoreExpandPattern(expansion, definition.pattern, call);
}

void Write(Expansion& expansion, const term::TypeName& type) {
  const ColumnDefinition& column = *type.column;
  // A type that the template does not know has class 0 and so takes the standard pattern with test
  // 0 true.
  const size_t value_class = expansion.dialect.ClassOf(column.type);
  PatternCall call;
  call[kTableSlot] = term::FlipFlop{.is_test = false};
  if (column.width != 0) call[kValuesSlot] = Number(static_cast<uint16_t>(column.width));
  // Class 18 gives test 2 of the extended pattern, as 18 % 16 is 2.
  call[kTestSlot] = OnlyTest(static_cast<int>(value_class % kFirstExtendedClass));
  call[kConditionSlot] = Number(column.scale);
  call[kExtraSlot] = term::PatternText{pattern::kBadValue};
  // Must be set before the expansion, since the type's pattern may flip it. If that pattern flips
  // it once, the next test in the column's pattern answers false; if it leaves it alone, true.
  expansion.settings.flip_flop = true;
  const bool is_standard = value_class < kFirstExtendedClass;
  CoreExpandPattern(expansion,
                    is_standard ? pattern::kStandardTypeName : pattern::kExtendedTypeName, call);
}

// The tests of the outermost query: all are true if it is for update, but the second only if it
// also wants a time stamp.
term::Test UpdateTests(const Expansion& expansion) {
  const uint16_t flags = expansion.statement_flags;
  // A scope means that this query is nested in another, and then no test is true.
  if (expansion.scope || (flags & CTL_FLAG_TRANSACTION) == 0) return Always(false);
  if ((flags & CTL_FLAG_TIME_STAMP) != 0) return Always(true);
  // The complement is computed as an int, and the cast brings it back to the 16 bits of the tests.
  return {static_cast<uint16_t>(~OnlyTest(1).bits)};
}

void Write(Expansion& expansion, const term::Query& select) {
  if (select.query == nullptr) return expansion.out.Fail(Outcome::kBadData);
  const QueryDescription& query = *select.query;
  const HostRefs& refs = expansion.refs;
  PatternCall call;
  call[kOptionSlot] = Always(query.distinct != 0);
  call[kTableSlot] = OwnTables(refs, query);
  call[kColumnsSlot] = ColumnList(refs, query.select_list);
  call[kValuesSlot] = ColumnList(refs, query.group_by);
  // Has to be asked before the scope is exchanged below. Afterwards a scope is always set, and the
  // outermost query would pass for a nested one.
  call[kTestSlot] = UpdateTests(expansion);
  call[kConditionSlot] = ConditionSlot(refs, query.where);
  call[kExtraSlot] = ConditionSlot(refs, query.having);

  // The tables before first_table count as qualified too. With first_table 2 and table_count 1,
  // columns of tables 0 to 2 are written with their table's names.
  const Scope own = {.items = refs.At<const SelectItem>(query.items),
                     .tables = refs.At<const TableRef>(query.tables),
                     .qualified_tables = query.first_table + query.table_count};
  const std::optional<Scope> outer = std::exchange(expansion.scope, own);
  CoreExpandPattern(expansion, pattern::kSelect, call);
  // If the scope is kept, terms expanded after the query still find their columns in its items,
  // and a further query counts as nested.
  if (!select.keeps_scope) expansion.scope = outer;
}

// Gives each kind of term its answer.
class Substitution {
 public:
  explicit Substitution(Expansion& expansion) : expansion_(expansion) {}

  // Serves the kinds that have a Write above. For the kinds named below, the overloads that are
  // not templates win.
  Answer operator()(const auto& written) const {
    Write(expansion_, written);
    return Answer::kWritten;
  }

  Answer operator()(term::Test& test) const {
    const bool truth = (test.bits & OnlyTest(0).bits) != 0;
    // Moves the next test's bit to the place of test 0, which is where the next use looks. The
    // term is the caller's own, so the change lasts through the expansion of the pattern.
    test.bits <<= 1;
    return AnswerOf(truth);
  }

  Answer operator()(const term::FlipFlop& flip_flop) const {
    bool& state = expansion_.settings.flip_flop;
    state = !state;
    // A test answers the state from before the flip: true becomes false and the answer is true.
    // The other form flips without writing anything.
    return flip_flop.is_test ? AnswerOf(!state) : Answer::kWritten;
  }

  Answer operator()(const term::Node& node) const { return Walk(node); }
  Answer operator()(const term::Operator& bare) const { return Walk(bare); }

  Answer operator()(const term::ScopedCondition& condition) const {
    // The nodes' columns belong to the condition's own query, so its scope holds during the walk
    // and the former one is put back after it.
    const std::optional<Scope> outer = std::exchange(expansion_.scope, condition.scope);
    Walk(term::Node{condition.nodes});
    expansion_.scope = outer;
    return Answer::kCondition;
  }

 private:
  Answer Walk(const Term& condition) const {
    CoreExpandNested(expansion_, condition);
    return Answer::kCondition;
  }

  Expansion& expansion_;
};

}  // namespace

// A test is used in place, because a shift made in a resolved copy would be lost and the same bit
// would be read again. Other terms are resolved into a local term, and the caller's stays as it
// was.
Answer CoreSubstitute(Expansion& expansion, Term& term) {
  // A test is the one term that changes by being used.
  if (std::holds_alternative<term::Test>(term)) return std::visit(Substitution(expansion), term);
  Term resolved = CoreResolve(expansion, term);
  return std::visit(Substitution(expansion), resolved);
}

}  // namespace qx::core
