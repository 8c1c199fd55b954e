// What patterns are expanded with. Each kind of term knows how it is written; see substitution.cc.
// Texts are LMBCS unless they say otherwise, and nothing here owns what it points to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/text/host_refs.h"
#include "core/text/settings.h"
#include "quarrix/conditions.h"
#include "quarrix/records.h"

namespace qx::core {

// What column references refer to.
struct Scope {
  const SelectItem* items = nullptr;
  const TableRef* tables = nullptr;
  int qualified_tables = 0;  // The columns of this many tables are written with their table.
};

namespace term {

// Is present, and writes nothing.
struct Nothing {};

struct Name {
  const char* text;
  NameClass name_class = NameClass::kPlain;
  bool is_identifier = false;  // Says of a plain text that it must be fit to stand unquoted.
};

// A command or a statement that the host has written. It is the host's to say what it does.
struct HostText {
  const char* text;
  bool has_markers = false;
};

// The host's setup text, which takes on the separator of the text around it.
struct SetupText {
  const char* text;
  char separator;
};

// In the database's code page already.
struct NativeText {
  std::string_view text;
};

// A system pattern, copied as it stands.
struct PatternText {
  int pattern;
};

struct TextRequest {
  const char* text;
};

struct Literal {
  ValueData value;
  uint8_t type;
  bool is_null = false;
};

// Each test takes the next bit, from the top.
struct Test {
  uint16_t bits;

  static constexpr int kCount = 16;
  static constexpr uint16_t kFirst = 0x8000;
  static constexpr uint16_t kAll = 0xFFFF;
};

// Inverts CoreSettings::flip_flop. As a test it is true when that ends up clear.
struct FlipFlop {
  bool is_test;
};

struct CoreIdentity {};

struct Marker {
  int16_t number;
  bool shows_number;  // Whether the marker's pattern is given the number.
};

struct Table {
  const TableRef* table;
  NameClass name_class = NameClass::kTable;
  bool is_listed = false;  // Within a scope, a listed table has its alias after it.
};

// A select item that must be a named column.
struct ColumnName {
  const SelectItem* item;
};

// A select item of the scope.
struct Column {
  int index;
};

struct Definition {
  const ColumnDefinition* column;
  int pattern;
};

struct TypeName {
  const ColumnDefinition* column;
};

struct Query {
  const QueryDescription* query;
  bool keeps_scope = false;  // For the clauses that follow it.
};

struct Node {
  const ConditionNode* nodes;
  int index = 0;
};

// An operator without its operands.
struct Operator {
  int code;
};

// A condition that brings its own scope.
struct ScopedCondition {
  const ConditionNode* nodes;
  Scope scope;
};

}  // namespace term

using Term = std::variant<term::Nothing, term::Name, term::HostText, term::SetupText,
                          term::NativeText, term::PatternText, term::TextRequest, term::Literal,
                          term::Test, term::FlipFlop, term::CoreIdentity, term::Marker, term::Table,
                          term::ColumnName, term::Column, term::Definition, term::TypeName,
                          term::Query, term::Node, term::Operator, term::ScopedCondition>;

// Absent, one term that can be used any number of times, or a list that gives each term once.
class ArgumentSlot {
 public:
  static constexpr size_t kLongestList = 4095;

  ArgumentSlot() = default;

  template <typename T>
  requires std::is_constructible_v<Term, T> ArgumentSlot(T term) : single_(term) {}

  // The list of `term_at(0)` up to `term_at(count - 1)`. An empty list is absent.
  template <typename TermAt>
  static ArgumentSlot List(int count, TermAt term_at) {
    ArgumentSlot slot;
    for (int i = 0; i < count; ++i) slot.list_.emplace_back(term_at(i));
    return slot;
  }

  bool present() const { return single_ || !list_.empty(); }
  bool has_more() const { return taken_ < list_.size(); }
  bool too_long() const { return list_.size() > kLongestList; }
  size_t taken() const { return taken_; }

  // Null when the slot is absent, or its list is used up.
  Term* Take() {
    if (single_) return &*single_;
    return has_more() ? &list_[taken_++] : nullptr;
  }

 private:
  std::optional<Term> single_;
  std::vector<Term> list_;
  size_t taken_ = 0;
};

// The slots are named by what they most often hold. Their numbers are those of the documents.
enum Slot : size_t {
  kOptionSlot = 1,
  kTableSlot,
  kColumnsSlot,
  kValuesSlot,
  kTestSlot,
  kConditionSlot,
  kExtraSlot,
  kSlotCount,
};

// The arguments of one expansion, which uses them up.
using PatternCall = std::array<ArgumentSlot, kSlotCount>;

// Each of these is absent for a null pointer, the null value or a count below 1.
ArgumentSlot NameSlot(const char* text, NameClass name_class = NameClass::kPlain);
ArgumentSlot NonEmptyNameSlot(const char* text, NameClass name_class = NameClass::kPlain);
ArgumentSlot ConditionSlot(const HostRefs& refs, HostRef nodes);
ArgumentSlot NameList(const char* const* texts, int count, NameClass name_class);
ArgumentSlot TableList(const TableRef* tables, int count);
ArgumentSlot OwnTables(const HostRefs& refs, const QueryDescription& query);
ArgumentSlot ColumnList(const HostRefs& refs, HostRef item_list);

// These two have a term for each entry of an `ItemList`. Absent directions are all ascending.
ArgumentSlot ValueList(const HostRefs& refs, HostRef nodes, HostRef item_list);
ArgumentSlot DirectionList(const HostRefs& refs, HostRef directions, HostRef item_list);

// The query, or only its condition if it has no table of its own.
ArgumentSlot QuerySlot(const HostRefs& refs, const QueryDescription& query,
                       bool keeps_scope = false);

// All its tests are `truth`.
constexpr term::Test Always(bool truth) { return {truth ? term::Test::kAll : uint16_t{0}}; }

// Its first test is true for a word from 1 up.
constexpr term::Test IsPositive(int16_t word) { return {static_cast<uint16_t>(-word)}; }

// Only the test at `position`, from 0, is true.
constexpr term::Test OnlyTest(int position) {
  return {static_cast<uint16_t>(
      position >= 0 && position < term::Test::kCount ? term::Test::kFirst >> position : 0)};
}

constexpr term::Literal Number(int16_t n) { return {{.short_integer = n}, SHORT_INTEGER}; }
constexpr term::Literal Number(uint16_t n) { return {{.ushort_integer = n}, USHORT_INTEGER}; }
constexpr term::Literal Number(int32_t n) { return {{.long_integer = n}, LONG_INTEGER}; }

}  // namespace qx::core
