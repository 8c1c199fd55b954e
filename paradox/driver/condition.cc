#include "paradox/driver/condition.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "paradox/driver/condition_check.h"
#include "paradox/driver/read_field.h"
#include "paradox/engine/codecs.h"
#include "platform/ascii.h"
#include "support/numbers/packed_decimal.h"
#include "support/numbers/px_numbers.h"

namespace qx::paradox {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::optional<double> DoubleOfPacked(HostMemory memory, const PackedValue& packed) {
  ByteReader reader(memory.Array<const std::byte>(packed.ref, sizeof(int16_t) + packed.length));
  const int scale = reader.Le<int16_t>();
  const NumText digits = NumBcdToText(reader.Take(packed.length), NumParseFloatFormat("255F"));
  if (!digits.ok()) return std::nullopt;
  const Converted<double> number =
      PxTextToDouble(std::string(digits.view()) + 'E' + std::to_string(-scale));
  return number.ok() ? std::optional(number.value) : std::nullopt;
}

// The stored bytes of a number field as one big-endian number, which orders as the values do.
uint64_t StoredNumber(uint8_t type, ByteView stored) {
  return type == SHORT_INTEGER ? ReadBe<uint16_t>(stored, 0) : ReadBe<uint64_t>(stored, 0);
}

// Whether the stored bytes of a field leave its value to be compared as a value: a blank, an
// infinity or a NaN. Positive numbers are stored with the sign bit set and negative ones inverted,
// so these are the forms whose sign and exponent bits are all equal.
bool IsBlankOrNotFinite(uint8_t type, uint64_t stored) {
  if (type == SHORT_INTEGER) return stored == 0;
  const uint64_t sign_and_exponent = stored >> 52;
  return sign_and_exponent == 0 || sign_and_exponent == 0xFFF;
}

}  // namespace

bool BoundCondition::Bind(PdxStatusFrame& frame, const ConditionNode* tree, Converter converter,
                          const ColumnFinder& find_column) {
  nodes_.clear();
  converter_ = converter;
  if (!PdxCheckCondition(frame, tree)) return false;
  // A column or a constant alone lets every record pass.
  if (tree == nullptr || tree->kind != NODE_OPERATOR) return true;
  return BindNode(frame, tree, 0, find_column);
}

bool BoundCondition::BindNode(PdxStatusFrame& frame, const ConditionNode* tree, int16_t index,
                              const ColumnFinder& find_column) {
  const ConditionNode& source = tree[index];
  const size_t place = nodes_.size();
  nodes_.push_back({std::pmr::vector<char>(nodes_.get_allocator()), source.kind});
  Node& node = nodes_.back();

  if (source.kind == NODE_CONSTANT) {
    node.constant_outcome = BindConstant(frame.memory(), source, node);
    return true;
  }
  if (source.kind == NODE_COLUMN) {
    const std::optional<Column> column = find_column(source.value.item);
    if (!column) return false;
    node.column = *column;
    node.space.resize(column->memo_space());
    return true;
  }
  node.op = FindOperator(source.value.op.code);
  node.space.resize(node.op->space);
  // Binding an operand moves the nodes, so `node` is of no use from here on.
  for (size_t i = 0; i < std::size(source.value.op.operands); ++i) {
    const int16_t operand = source.value.op.operands[i];
    if (operand == NO_OPERAND) continue;
    nodes_[place].operands[i] = static_cast<int>(nodes_.size());
    if (!BindNode(frame, tree, operand, find_column)) return false;
  }
  nodes_[place].stored_test = BindStoredTest(nodes_[place]);
  return true;
}

std::optional<BoundCondition::StoredTest> BoundCondition::BindStoredTest(
    const Node& comparison) const {
  if (comparison.op->relation == nullptr || comparison.operands[0] == kAbsent ||
      comparison.operands[1] == kAbsent || comparison.operands[2] != kAbsent) {
    return std::nullopt;
  }
  const Node* left = &nodes_[comparison.operands[0]];
  const Node* right = &nodes_[comparison.operands[1]];
  const bool field_is_left = left->kind == NODE_COLUMN;
  if (!field_is_left) std::swap(left, right);
  const Node& field = *left;
  const Node& constant = *right;
  if (field.kind != NODE_COLUMN || constant.kind != NODE_CONSTANT ||
      constant.constant_outcome != Outcome::kTrue) {
    return std::nullopt;
  }
  const uint8_t type = field.column.delivered_type;
  if (field.column.native_type != type || constant.constant.type != type) return std::nullopt;

  StoredTest test = {.field = field.column.field, .type = type, .field_is_left = field_is_left};
  const double number = constant.constant.number;
  std::array<std::byte, sizeof(double)> stored = {};
  if (type == SHORT_INTEGER) {
    PxEncodeShort(static_cast<int16_t>(number), ByteSpan(stored).first(sizeof(int16_t)));
  } else if (type == DOUBLE && std::isfinite(number) && number != 0) {
    // Zero is left out, since its two signs are stored apart but compare equal.
    PxEncodeNumber(number, stored);
  } else {
    return std::nullopt;
  }
  test.constant = StoredNumber(type, stored);
  return test;
}

Outcome BoundCondition::BindConstant(HostMemory memory, const ConditionNode& constant,
                                     Node& node) const {
  if (constant.is_null != 0) return Outcome::kNoValue;
  Operand& value = node.constant;
  if (constant.type == PACKED_DECIMAL) {
    const std::optional<double> number = DoubleOfPacked(memory, constant.value.packed);
    value = {.type = DOUBLE, .number = number.value_or(0)};
    return number ? Outcome::kTrue : Outcome::kBadValue;
  }
  value = {.type = constant.type, .number = NumberOf(constant.type, constant.value)};
  if (!value.has_bytes()) return Outcome::kTrue;

  const BufferValue& buffer = constant.value.buffer;
  const std::string stored(value.is_text() ? memory.Text(buffer.ref) : memory.Text(buffer));
  const NativeText native = converter_.ToNative(stored.c_str(), kLongestNativeText);
  const std::string both = stored + native.text;
  node.space.assign(both.begin(), both.end());
  const std::string_view kept(node.space.data(), node.space.size());
  value.stored = kept.substr(0, stored.size());
  value.native = kept.substr(stored.size());
  value.has_native = native.exact;

  if (!value.is_text()) return Outcome::kTrue;
  if (!native.exact) return Outcome::kBadValue;
  return Trim(native.text, kWhiteSpace).empty() ? Outcome::kNoValue : Outcome::kTrue;
}

bool BoundCondition::PdxEvaluateCondition(PdxStatusFrame& frame, const PdxOpenTable& table) {
  if (nodes_.empty()) return true;
  Operand result;
  const Outcome outcome = PdxEvaluateNode(frame, table, nodes_.front(), result);
  if (outcome == Outcome::kBadValue) return frame.Fail(PdxStatus::kBadConditionValue);
  if (outcome == Outcome::kBadOperands) return frame.Fail(PdxStatus::kBadConditionOperands);
  return outcome == Outcome::kTrue || outcome == Outcome::kNoValue;
}

// Every operand is evaluated before its operator, so AND and OR hide no error.
Outcome BoundCondition::PdxEvaluateNode(PdxStatusFrame& frame, const PdxOpenTable& table,
                                        Node& node, Operand& result) {
  if (node.stored_test) {
    const StoredTest& test = *node.stored_test;
    const uint64_t stored = StoredNumber(test.type, table.fields()[test.field].In(table.record()));
    if (!IsBlankOrNotFinite(test.type, stored)) {
      const std::partial_ordering order =
          test.field_is_left ? stored <=> test.constant : test.constant <=> stored;
      const bool truth = node.op->relation(order);
      result = {.type = test.type, .number = truth ? 1.0 : 0.0};
      return truth ? Outcome::kTrue : Outcome::kFalse;
    }
  }
  std::array<Operand, kMaxOperands>& operands = node.values;
  bool lacks_value = false;
  for (size_t i = 0; i < operands.size(); ++i) {
    if (node.operands[i] == kAbsent) continue;
    Node& operand = nodes_[node.operands[i]];
    if (operand.kind != NODE_OPERATOR) {
      const Outcome outcome = PdxGetOperand(frame, table, operand, operands[i]);
      if (outcome != Outcome::kTrue) return outcome;
      continue;
    }
    const Outcome outcome = PdxEvaluateNode(frame, table, operand, operands[i]);
    if (IsError(outcome)) return outcome;
    if (outcome == Outcome::kNoValue) {
      operands[i] = {.type = BOOLEAN, .number = 1};
      lacks_value = true;
    }
  }
  if (lacks_value && !node.op->is_logic) return Outcome::kNoValue;
  result = {.type = BOOLEAN};
  return node.op->apply({operands, converter_, node.space, result});
}

Outcome BoundCondition::PdxGetOperand(PdxStatusFrame& frame, const PdxOpenTable& table, Node& leaf,
                                      Operand& result) const {
  if (leaf.kind == NODE_CONSTANT) {
    result = leaf.constant;
    return leaf.constant_outcome;
  }
  const Column& column = leaf.column;
  ValueData number = {};
  FieldValue value = {number};
  if (!PdxReadField(frame, table, table.fields()[column.field], converter_, leaf.space, value)) {
    return Outcome::kUnreadable;
  }
  result = {.type = column.delivered_type, .is_blank = value.is_blank, .native = value.text};
  if (column.native_type != VARYING_LMBCS && !value.is_blank) {
    ConvertForDelivery(column.native_type, column.delivered_type, number);
    result.number = NumberOf(column.delivered_type, number);
  }
  return Outcome::kTrue;
}

}  // namespace qx::paradox
