// Defining tables, indexes, views and synonyms, and granting privileges. All of these run at once.

#include <utility>

#include "core/runner.h"
#include "core/slots.h"
#include "core/text/pattern_numbers.h"

namespace qx::core {
namespace {

using Texts = const char* const*;

// The two patterns that one ALTER_TABLE action needs: one for the whole statement, and one for the
// column's definition inside it.
struct Alteration {
  int statement;
  int definition;
};

// In the order of the actions, from ALTER_ADD. To drop a column takes no definition.
constexpr Alteration kAlterations[] = {
    {pattern::kAddColumn, pattern::kAddedColumn},
    {pattern::kDropColumn, pattern::kAbsentOperator},
    {pattern::kModifyColumn, pattern::kModifiedColumn},
    {pattern::kRenameColumn, pattern::kRenamedColumn},
};

// A statement with the table, and with its owner alone and unquoted.
Statement CoreSetTableSlots(const CoreConnection& db, int pattern, const TableRef& table,
                            NameClass name_class = NameClass::kTable) {
  // The owner takes the condition slot, so a caller that starts from here must leave that slot
  // alone. It stays unset if the table has no owner.
  Statement statement = {pattern};
  statement.call[kTableSlot] = term::Table{&table, name_class};
  const char* owner = db.refs.Text(table.qualifier);
  if (!TextOrEmpty(owner).empty()) {
    statement.call[kConditionSlot] = term::Name{.text = owner, .is_identifier = true};
  }
  return statement;
}

// A null array gives an empty list, whatever the count says. The terms point at the host's own
// definitions, which must therefore stay in place until the statement has run.
ArgumentSlot DefinitionList(const CoreConnection& db, HostRef definitions, int count, int pattern) {
  const auto* columns = db.refs.At<const ColumnDefinition>(definitions);
  return ArgumentSlot::List(columns != nullptr ? count : 0, [&](int i) {
    return term::Definition{&columns[i], pattern};
  });
}

// Of the runner's result only the code is passed on, which is all that a statement without rows
// has to tell here.
int16_t Run(CoreConnection& db, Statement statement) {
  return CoreRunPattern(db, std::move(statement)).code;
}

// Runs a statement after which the cache would be wrong about a table.
int16_t RunAndForget(CoreConnection& db, Statement statement, const TableRef& table) {
  // The table is forgotten only after success, since a statement that failed leaves what the cache
  // knows as it was. The names come from `table`, not from the statement, which has been moved
  // away by then.
  const int16_t code = Run(db, std::move(statement));
  if (code == RC_OK)
    db.cache.RemoveTable({db.refs.Text(table.name), db.refs.Text(table.qualifier)});
  return code;
}

// Adds, drops, changes or renames a column, with one path for all four. Column and definition may
// both be null, and their slots then stay unset.
int16_t AlterTable(CoreConnection& db, const TableRef& table, const SelectItem* column,
                   int16_t action, const ColumnDefinition* definition) {
  // This check also guards the table lookup below, which has an entry only for the actions from
  // ALTER_ADD to ALTER_RENAME.
  if (action < ALTER_ADD || action > ALTER_RENAME) {
    return db.Fail(RC_NOT_SUPPORTED, name::kIncapable);
  }
  // ALTER_ADD gives index 0 and so kAddColumn with kAddedColumn, and the action after it gives
  // index 1 and kDropColumn.
  const Alteration& alteration = kAlterations[action - ALTER_ADD];
  Statement statement = CoreSetTableSlots(db, alteration.statement, table);
  if (column != nullptr) statement.call[kColumnsSlot] = term::ColumnName{column};
  if (definition != nullptr) {
    // If a definition comes with a drop, it is paired with kAbsentOperator instead of a column
    // pattern.
    statement.call[kValuesSlot] = term::Definition{definition, alteration.definition};
  }
  return RunAndForget(db, std::move(statement), table);
}

int16_t RenameTable(CoreConnection& db, const TableRef& table, const char* new_name,
                    const char* options) {
  // Without a new name the statement comes from a pattern of its own. In both cases the cache
  // forgets the old name, which is the one in `table`.
  Statement statement = CoreSetTableSlots(
      db, new_name != nullptr ? pattern::kRenameTable : pattern::kRenameWithoutName, table);
  statement.call[kValuesSlot] = NameSlot(new_name, NameClass::kNewName);
  statement.call[kExtraSlot] = NonEmptyNameSlot(options);
  return RunAndForget(db, std::move(statement), table);
}

// The cache holds a table's remarks too.
template <int kPattern>
int16_t RemarkOnTable(CoreConnection& db, const TableRef& table, const char* text) {
  // The pattern is fixed when the slot is filled, so one body serves both the comment and the
  // label.
  Statement statement = CoreSetTableSlots(db, kPattern, table);
  statement.call[kValuesSlot] = NameSlot(text, NameClass::kRemark);
  return RunAndForget(db, std::move(statement), table);
}

// Like RemarkOnTable, but with the column in a slot of its own. The column is a reference and so
// is set every time, while AlterTable has to test a pointer.
template <int kPattern>
int16_t RemarkOnColumn(CoreConnection& db, const TableRef& table, const SelectItem& column,
                       const char* text) {
  Statement statement = CoreSetTableSlots(db, kPattern, table);
  statement.call[kColumnsSlot] = term::ColumnName{&column};
  statement.call[kValuesSlot] = NameSlot(text, NameClass::kRemark);
  return Run(db, std::move(statement));
}

// The name, the items, the columns and the directions come as host references and are looked up
// here, while the options come as a plain pointer.
int16_t CreateIndex(CoreConnection& db, HostRef name, const TableRef& table, int16_t unique,
                    HostRef items, HostRef columns, const char* options, HostRef directions) {
  Statement statement = CoreSetTableSlots(db, pattern::kCreateIndex, table, NameClass::kNewName);
  statement.SetItems(db.refs.At<const SelectItem>(items));
  statement.call[kOptionSlot] = IsPositive(unique);
  statement.call[kColumnsSlot] = ColumnList(db.refs, columns);
  // The table slot is taken by the indexed table, so the index's own name goes into the values
  // slot.
  statement.call[kValuesSlot] = NonEmptyNameSlot(db.refs.Text(name), NameClass::kNewName);
  // The directions are listed together with the columns, as each belongs to one of them.
  statement.call[kTestSlot] = DirectionList(db.refs, directions, columns);
  statement.call[kExtraSlot] = NonEmptyNameSlot(options);
  return Run(db, std::move(statement));
}

int16_t CreateTable(CoreConnection& db, const TableRef& table, int16_t column_count,
                    HostRef definitions, HostRef options) {
  // A table needs one column at least, so a count of 0 is refused before a statement is built.
  // CreateView lets 0 pass.
  if (column_count <= 0) return RC_NO_COLUMNS;
  Statement statement = CoreSetTableSlots(db, pattern::kCreateTable, table, NameClass::kNewName);
  statement.call[kValuesSlot] =
      DefinitionList(db, definitions, column_count, pattern::kTableColumn);
  // This slot depends on a setting of the connection and not on an argument, so it is the same for
  // each table created under those settings.
  statement.call[kTestSlot] = Always(db.settings.time_stamps);
  statement.call[kExtraSlot] = NonEmptyNameSlot(db.refs.Text(options));
  return Run(db, std::move(statement));
}

int16_t CreateView(CoreConnection& db, const TableRef& view, int16_t column_count,
                   HostRef definitions, const QueryDescription& query, int16_t check_option,
                   const char* options) {
  // A count of 0 is allowed and gives an empty list of definitions, so that the view is described
  // by its query alone. Only a negative count is refused.
  if (column_count < 0) return RC_NO_COLUMNS;
  // The statement is not started with CoreSetTableSlots, for that would put the owner into the
  // condition slot, where the query goes here.
  Statement statement = {pattern::kCreateView};
  statement.call[kOptionSlot] = IsPositive(check_option);
  statement.call[kTableSlot] = term::Table{&view, NameClass::kNewName};
  statement.call[kValuesSlot] = DefinitionList(db, definitions, column_count, pattern::kViewColumn);
  statement.call[kConditionSlot] = QuerySlot(db.refs, query);
  statement.call[kExtraSlot] = NonEmptyNameSlot(options);
  return Run(db, std::move(statement));
}

// The table slot holds the table that the synonym stands for, and the values slot holds the
// synonym's own name. DropSynonym puts the name into the same slot.
int16_t CreateSynonym(CoreConnection& db, HostRef name, const TableRef& table, int16_t is_public) {
  Statement statement = CoreSetTableSlots(db, pattern::kCreateSynonym, table, NameClass::kNewName);
  statement.call[kOptionSlot] = IsPositive(is_public);
  statement.call[kValuesSlot] = NameSlot(db.refs.Text(name), NameClass::kNewName);
  return Run(db, std::move(statement));
}

// The index travels as a TableRef, so its owner gets the same slots as a table's. The cache is not
// told, unlike after DropTable.
int16_t DropIndex(CoreConnection& db, const TableRef& index) {
  return Run(db, CoreSetTableSlots(db, pattern::kDropIndex, index));
}

// Serves tables and views alike, which differ only in the pattern. The reference is used twice,
// first for the statement and then to forget the table.
template <int kPattern>
int16_t DropTable(CoreConnection& db, const TableRef& table) {
  return RunAndForget(db, CoreSetTableSlots(db, kPattern, table), table);
}

int16_t DropSynonym(CoreConnection& db, HostRef name, int16_t is_public) {
  Statement statement = {pattern::kDropSynonym};
  statement.call[kOptionSlot] = IsPositive(is_public);
  statement.call[kValuesSlot] = NameSlot(db.refs.Text(name), NameClass::kTable);
  // The cache is told of the synonym as if it were a table. There is no owner to give, so the
  // qualifier and the alias are the host's null value.
  const HostRef none = db.refs.null();
  return RunAndForget(db, std::move(statement), {.qualifier = none, .name = name, .alias = none});
}

// The start that grants and revokes share. It takes the columns slot for the users and the test
// slot for the privileges, so callers must put their own lists elsewhere.
Statement PrivilegesOf(int pattern, uint16_t privileges, int16_t user_count, Texts users) {
  Statement statement = {pattern};
  statement.call[kColumnsSlot] = NameList(users, user_count, NameClass::kOwner);
  statement.call[kTestSlot] = term::Test{privileges};
  return statement;
}

int16_t GrantTable(CoreConnection& db, uint16_t privileges, int16_t table_count,
                   const TableRef* tables, int16_t column_count, Texts columns, int16_t user_count,
                   Texts users, int16_t grant_option, int16_t switch_a, const char* options) {
  Statement statement = PrivilegesOf(pattern::kGrantTable, privileges, user_count, users);
  statement.call[kOptionSlot] = IsPositive(grant_option);
  statement.call[kTableSlot] = TableList(tables, table_count);
  // The column names go into the values slot because the columns slot already holds the users. A
  // grant of two columns to three users thus has two names here and three there.
  statement.call[kValuesSlot] = NameList(columns, column_count, NameClass::kColumn);
  // In this pattern the condition slot is a switch; in RevokeTable's it is a list of names. The
  // two patterns cannot be exchanged.
  statement.call[kConditionSlot] = IsPositive(switch_a);
  statement.call[kExtraSlot] = NonEmptyNameSlot(options);
  return Run(db, std::move(statement));
}

// Follows GrantTable slot by slot, except that the condition slot takes a second list of names and
// the extra slot stays unset.
int16_t RevokeTable(CoreConnection& db, uint16_t privileges, int16_t table_count,
                    const TableRef* tables, int16_t column_count, Texts columns, int16_t user_count,
                    Texts users, int16_t revoke_option, int16_t name_count, Texts names) {
  Statement statement = PrivilegesOf(pattern::kRevokeTable, privileges, user_count, users);
  statement.call[kOptionSlot] = IsPositive(revoke_option);
  statement.call[kTableSlot] = TableList(tables, table_count);
  statement.call[kValuesSlot] = NameList(columns, column_count, NameClass::kColumn);
  statement.call[kConditionSlot] = NameList(names, name_count, NameClass::kOwner);
  return Run(db, std::move(statement));
}

int16_t GrantDatabase(CoreConnection& db, uint16_t privileges, int16_t user_count, Texts users,
                      Texts user_details) {
  Statement statement = PrivilegesOf(pattern::kGrantDatabase, privileges, user_count, users);
  // The details are counted by `user_count` too, so the array must have an entry for each user, in
  // the same order: with three users, three details are listed.
  statement.call[kConditionSlot] = NameList(user_details, user_count, NameClass::kOwner);
  return Run(db, std::move(statement));
}

int16_t RevokeDatabase(CoreConnection& db, uint16_t privileges, int16_t user_count, Texts users) {
  return Run(db, PrivilegesOf(pattern::kRevokeDatabase, privileges, user_count, users));
}

}  // namespace

// Fills the entries of the host's table that this code answers for. Where two entries share a
// function template, the pattern number given here is what sets them apart, so a mix-up would
// still compile.
void AddDefinitionSlots(DatabaseOpTable& slots) {
  slots.ALTER_TABLE = kOnConnection<AlterTable>;
  slots.RENAME_TABLE = kOnConnection<RenameTable>;
  slots.COMMENT_ON_TABLE = kOnConnection<RemarkOnTable<pattern::kCommentTable>>;
  slots.LABEL_ON_TABLE = kOnConnection<RemarkOnTable<pattern::kLabelTable>>;
  slots.COMMENT_ON_COLUMN = kOnConnection<RemarkOnColumn<pattern::kCommentColumn>>;
  slots.LABEL_ON_COLUMN = kOnConnection<RemarkOnColumn<pattern::kLabelColumn>>;
  slots.CREATE_INDEX = kOnConnection<CreateIndex>;
  slots.CREATE_TABLE = kOnConnection<CreateTable>;
  slots.CREATE_VIEW = kOnConnection<CreateView>;
  slots.CREATE_SYNONYM = kOnConnection<CreateSynonym>;
  slots.DROP_INDEX = kOnConnection<DropIndex>;
  slots.DROP_TABLE = kOnConnection<DropTable<pattern::kDropTable>>;
  slots.DROP_VIEW = kOnConnection<DropTable<pattern::kDropView>>;
  slots.DROP_SYNONYM = kOnConnection<DropSynonym>;
  slots.GRANT_TABLE = kOnConnection<GrantTable>;
  slots.GRANT_DATABASE = kOnConnection<GrantDatabase>;
  slots.REVOKE_TABLE = kOnConnection<RevokeTable>;
  slots.REVOKE_DATABASE = kOnConnection<RevokeDatabase>;
}

}  // namespace qx::core
