// Trees of operators. The walk keeps its own stack, since a long list or a long chain of ANDs is as
// deep as it is long.

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/expansion.h"
#include "core/text/host_refs.h"
#include "core/text/pattern_numbers.h"

namespace qx::core {
namespace {

constexpr size_t kOperands = 3;

// That of a whole condition, and of an operator that states none. Lower ones bind more tightly.
constexpr int kLoosestPrecedence = 20;

// No sound select item leads through this many others.
constexpr int kLongestChain = 64;

struct OperatorCall {
  int pattern;
  std::array<Term, kOperands> operands;
};

// An operator node with its operands, each null if it is absent.
struct OperatorNode {
  OperatorNode(const HostRefs& host_refs, const ConditionNode* all_nodes, const ConditionNode& node)
      : refs(host_refs), nodes(all_nodes), code(node.value.op.code) {
    for (size_t i = 0; i < kOperands; ++i) {
      const int index = node.value.op.operands[i];
      operands[i] = index > 0 ? &nodes[index] : nullptr;
    }
  }

  Term Operand(size_t position) const {
    const ConditionNode* node = operands[position];
    if (node == nullptr || node->kind < NODE_OPERATOR || node->kind > NODE_SUBQUERY) return {};
    if (node->kind == NODE_PARAMETER) return term::Marker{node->value.parameter, true};
    return term::Node{nodes, static_cast<int>(node - nodes)};
  }

  bool IsConstant(size_t position) const {
    return operands[position] != nullptr && operands[position]->kind == NODE_CONSTANT;
  }

  bool IsNull(size_t position) const {
    return IsConstant(position) && operands[position]->is_null != 0;
  }

  bool IsWrapped(size_t position) const {
    const ConditionNode* node = operands[position];
    return node != nullptr && node->kind == NODE_OPERATOR && node->value.op.code == OP_WILDCARD;
  }

  Term Unwrapped(size_t position) const {
    return OperatorNode(refs, nodes, *operands[position]).Operand(0);
  }

  const HostRefs& refs;
  const ConditionNode* nodes;
  int code;
  std::array<const ConditionNode*, kOperands> operands{};
};

OperatorCall CoreBuildOperatorCall(const OperatorNode& op) {
  const Term a = op.Operand(0);
  const Term b = op.Operand(1);
  const Term c = op.Operand(2);
  const term::Operator bare = {op.code};
  if (op.IsWrapped(0)) return {pattern::kFirstWrapped, {op.Unwrapped(0), bare, b}};
  if (op.IsWrapped(1)) return {pattern::kSecondWrapped, {a, bare, op.Unwrapped(1)}};
  if (op.IsWrapped(2)) return {pattern::kThirdWrapped, {a, b, op.Unwrapped(2)}};

  if (op.code == OP_EQ || op.code == OP_NEQ) {
    const int null_test = op.code == OP_EQ ? pattern::kEqualToNull : pattern::kNotEqualToNull;
    if (op.IsNull(1)) return {null_test, {a, b, c}};
    if (op.IsNull(0)) return {null_test, {b, a, c}};
  }
  if (op.code == OP_FUNCTION && op.IsConstant(0) && op.operands[0]->type == VARYING_LMBCS) {
    // The function's name goes in unquoted, so it must be a name and nothing more.
    const term::Name function = {.text = op.refs.Text(op.operands[0]->value.buffer.ref),
                                 .is_identifier = true};
    return {op.code, {function, b, c}};
  }
  return {op.code, {a, b, c}};
}

OperatorCall CallOf(const HostRefs& refs, const term::Node& at) {
  const ConditionNode& node = at.nodes[at.index];
  if (node.kind == NODE_SUBQUERY) return {pattern::kNestedQuery, {term::Query{node.value.query}}};
  return CoreBuildOperatorCall(OperatorNode(refs, at.nodes, node));
}

class ConditionWalker {
 public:
  explicit ConditionWalker(Expansion& expansion)
      : expansion_(expansion), out_(expansion.out), dialect_(expansion.dialect) {}

  void Walk(const Term& condition) {
    Write(condition, kLoosestPrecedence);
    while (out_.ok() && !open_.empty()) Step(open_.back());
  }

 private:
  struct OpenOperator {
    std::string_view pattern;
    size_t next = 0;
    std::array<Term, kOperands> operands;
    const ConditionNode* node = nullptr;
    int precedence = 0;
    bool in_parentheses = false;
  };

  void Write(const Term& operand, int outer_precedence) {
    Term resolved = CoreResolve(expansion_, operand);
    if (const auto* at = std::get_if<term::Node>(&resolved)) {
      Open(CallOf(expansion_.refs, *at), &at->nodes[at->index], outer_precedence);
    } else if (const auto* bare = std::get_if<term::Operator>(&resolved)) {
      Open({bare->code}, nullptr, outer_precedence);
    } else {
      CoreSubstitute(expansion_, resolved);
    }
  }

  void Open(const OperatorCall& call, const ConditionNode* node, int outer_precedence) {
    if (node != nullptr && !expansion_.open_nodes.insert(node).second) {
      return out_.Fail(Outcome::kBadData);
    }
    OpenOperator op = {
        .pattern = dialect_.text(call.pattern), .operands = call.operands, .node = node};
    if (op.pattern.empty()) op.pattern = dialect_.text(pattern::kAbsentOperator);
    if (op.pattern.empty()) return out_.Fail(Outcome::kAbsent);

    ReadPrecedence(op);
    // An odd precedence is associative: it needs no parentheses within its like.
    op.in_parentheses = op.next > 0 && ((outer_precedence & 1) ^ op.precedence) >= outer_precedence;
    if (op.in_parentheses) out_.Put(dialect_.characters().open_parenthesis);
    open_.push_back(op);
  }

  void ReadPrecedence(OpenOperator& op) const {
    for (; op.next < op.pattern.size(); ++op.next) {
      const size_t digit = dialect_.alphabet().find(op.pattern[op.next]);
      if (digit >= kDecimalDigits) break;
      op.precedence += digit == 0 ? 1 : 2 * static_cast<int>(digit);
    }
    if (op.next == 0) op.precedence = kLoosestPrecedence;
  }

  void Close(const OpenOperator& op) {
    if (op.in_parentheses) out_.Put(dialect_.characters().close_parenthesis);
    expansion_.open_nodes.erase(op.node);
    open_.pop_back();
  }

  // Opening or closing an operator ends the life of `op`.
  void Step(OpenOperator& op) {
    if (op.next == op.pattern.size()) return Close(op);
    const char escape = dialect_.characters().escape;
    const char c = op.pattern[op.next++];
    if (c != escape) return out_.Put(c);

    const std::string_view rest = op.pattern.substr(op.next);
    const size_t number = rest.empty() ? 0 : dialect_.alphabet().find(rest.front());
    ++op.next;
    if (number >= 1 && number <= kOperands) return Write(op.operands[number - 1], op.precedence);
    if (rest.starts_with(escape)) return out_.Put(escape);
    out_.FailInPattern(rest, static_cast<int>(op.next) + 1);
  }

  Expansion& expansion_;
  Output& out_;
  const Template& dialect_;
  std::vector<OpenOperator> open_;
};

// What a node stands for, unless it is an operator or a nested query.
std::optional<Term> LeafOf(Expansion& expansion, const term::Node& at) {
  const ConditionNode* node = at.nodes != nullptr ? &at.nodes[at.index] : nullptr;
  switch (node != nullptr ? node->kind : 0) {
    case NODE_OPERATOR:
    case NODE_SUBQUERY:
      return std::nullopt;
    case NODE_COLUMN:
      return term::Column{node->value.item};
    case NODE_CONSTANT:
      return term::Literal{node->value, node->type, node->is_null != 0};
    case NODE_PARAMETER:
      return term::Marker{node->value.parameter, false};
    default:
      expansion.out.Fail(Outcome::kBadData);
      return term::Nothing{};
  }
}

// What a column reference stands for, unless it is a column of a table.
std::optional<Term> ContentOf(Expansion& expansion, const term::Column& column) {
  if (!expansion.scope || expansion.scope->items == nullptr || column.index < 0) {
    expansion.out.Fail(Outcome::kBadData);
    return term::Nothing{};
  }
  const SelectItem& item = expansion.scope->items[column.index];
  if (item.kind == ITEM_EXPRESSION) {
    const auto* nodes = expansion.refs.At<const ConditionNode>(item.ref);
    if (nodes == nullptr) expansion.out.Fail(Outcome::kBadData);
    return nodes != nullptr ? Term(term::Node{nodes}) : Term(term::Nothing{});
  }
  if (item.kind == ITEM_COLUMN_NUMBER) return Number(item.number);
  return std::nullopt;
}

}  // namespace

Term CoreResolve(Expansion& expansion, Term term) {
  for (int i = 0; i < kLongestChain; ++i) {
    std::optional<Term> next;
    if (const auto* node = std::get_if<term::Node>(&term)) next = LeafOf(expansion, *node);
    if (const auto* column = std::get_if<term::Column>(&term)) next = ContentOf(expansion, *column);
    if (!next) return term;
    term = *next;
  }
  expansion.out.Fail(Outcome::kBadData);
  return term::Nothing{};
}

void CoreExpandNested(Expansion& expansion, const Term& condition) {
  ConditionWalker(expansion).Walk(condition);
}

}  // namespace qx::core
