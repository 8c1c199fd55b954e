/*
 * Turns trees of ConditionNode into SQL, adding to one SqlWriter while it descends. Write opens a
 * node and hands it to the leaf or the operator branch, where the operator's form picks the
 * spelling and the operands come back through Write. Negation travels down as a flag; a node that
 * cannot absorb it inserts NOT at a remembered offset in text already written. The Walk comes from
 * the QueryWriter and carries the open nodes, a pending DISTINCT and the side of a wildcard.
 * Errors leave as exceptions, with the text unfinished.
 */
#include "sqlgen/expression_writer.h"

#include <utility>
#include <vector>

#include "sqlgen/literals.h"

namespace qx::sqlgen {
namespace {

// Bounds both the nodes open at one time, and so the recursion, and the chain of columns that
// Resolve follows.
constexpr size_t kDeepestTree = 1000;

// Keeps a node among the open ones while its text is written.
class OpenNode {
 public:
  OpenNode(NodeSet& open, const ConditionNode& node) : open_(open), node_(&node) {
    // A node that is already in the set is being written inside itself, which is a cycle. Using
    // one node twice in succession is fine, as it is erased in between. When this raises, the
    // destructor does not run, so the entry of the outer OpenNode stays in place.
    if (open.size() >= kDeepestTree || !open.insert(node_).second) Raise(GEN_BAD_OPERAND);
  }
  OpenNode(const OpenNode&) = delete;
  OpenNode& operator=(const OpenNode&) = delete;
  ~OpenNode() { open_.erase(node_); }

 private:
  NodeSet& open_;
  const ConditionNode* node_;
};

bool IsOperator(const ConditionNode& node, int16_t code) {
  return node.kind == NODE_OPERATOR && node.value.op.code == code;
}

bool IsBinary(Form form) {
  return form == Form::kLogical || form == Form::kComparison || form == Form::kArithmetic;
}

bool IsPredicate(Form form) {
  return form == Form::kBetween || form == Form::kMembership || form == Form::kIsNull;
}

bool IsCondition(Form form) {
  return form == Form::kLogical || form == Form::kComparison || form == Form::kNot ||
         form == Form::kQuantified || IsPredicate(form);
}

// The type that CONVERT names, from the value type that an integer constant holds.
Token ConversionTarget(const ConditionNode& node) {
  const bool is_integer =
      node.type == LONG_INTEGER || node.type == SHORT_INTEGER || node.type == USHORT_INTEGER;
  if (node.kind != NODE_CONSTANT || !is_integer) Raise(GEN_BAD_OPERAND);
  // The constant's type picks the union member to read; the value read is itself a type code. Only
  // its low byte is used, so reading an unsigned short as a signed one makes no difference.
  const int type = node.type == LONG_INTEGER ? node.value.long_integer : node.value.short_integer;
  switch (ValueFamily(static_cast<uint8_t>(type))) {
    case FAMILY_NUMBER:
      return Token::kFloat;
    case FAMILY_TEXT:
      return Token::kVarchar;
    case FAMILY_DATE:
      return Token::kDateTime;
    default:
      Raise(GEN_BAD_OPERAND);
  }
}

}  // namespace

void ExpressionWriter::Write(const ConditionNode& node, bool negated) {
  // Stays open until Write returns, and so covers the whole subtree.
  const OpenNode open(walk_.open_nodes, node);
  if (node.kind != NODE_OPERATOR) return WriteLeaf(node, negated);
  const std::optional<OperatorText> text = OperatorOf(node);
  if (!text) Raise(GEN_BAD_OPERATOR);
  WriteOperator(node, *text, negated);
}

// Operands are indexes into the same node array, and a negative one means that there is none.
// Callers for which an operand is optional must test the index themselves.
const ConditionNode& ExpressionWriter::Operand(const ConditionNode& node, OperandSlot slot) const {
  const int16_t index = node.value.op.operands[slot];
  if (index < 0) Raise(GEN_BAD_OPERAND);
  return nodes_[index];
}

std::optional<OperatorText> ExpressionWriter::OperatorOf(const ConditionNode& node) const {
  if (node.kind != NODE_OPERATOR) return std::nullopt;
  return FindOperator(node.value.op.code, out_.dialect().traits().own_operators);
}

// Follows a column to the expression it stands for, again and again: if column a stands for an
// expression that is just column b, and b is a plain item, the result is the node of b. The step
// limit ends a circle of items that refer to each other.
const ConditionNode& ExpressionWriter::Resolve(const ConditionNode& node) const {
  const ConditionNode* current = &node;
  for (size_t depth = 0; depth < kDeepestTree; ++depth) {
    if (current->kind != NODE_COLUMN) return *current;
    const SelectItem& item = query_.ItemAt(current->value.item);
    if (item.kind != ITEM_EXPRESSION) return *current;
    current = out_.Lock<const ConditionNode>(item.ref);
  }
  Raise(GEN_BAD_OPERAND);
}

void ExpressionWriter::WriteLeaf(const ConditionNode& node, bool negated) {
  const size_t start = out_.length();
  switch (node.kind) {
    case NODE_COLUMN:
      query_.WriteItem(query_.ItemAt(node.value.item));
      break;
    case NODE_CONSTANT:
      WriteConstant(out_, node);
      break;
    case NODE_PARAMETER:
      out_.Put(Token::kParameter);
      break;
    case NODE_SUBQUERY:
      if (node.value.query == nullptr) Raise(GEN_NULL_REFERENCE);
      out_.Put(Token::kOpen);
      query_.WriteNested(*node.value.query);
      out_.Put(Token::kClose);
      break;
    default:
      Raise(GEN_BAD_NODE_KIND);
  }

  const ConditionNode& meant = Resolve(node);
  const bool takes_not = out_.dialect().traits().negates_leaves &&
                         (node.kind == NODE_COLUMN || node.kind == NODE_CONSTANT);
  if (takes_not) ++negatable_nodes_;
  // Makes a predicate that tests such a value put its NOT around the whole instead of before its
  // keyword.
  if (&meant != &node || node.kind == NODE_SUBQUERY) ++nested_trees_;

  if (!negated) return;
  // A nested query has its own parentheses, and a plain leaf needs none where the dialect allows
  // NOT c. A column that stands for a + b becomes NOT (a + b), since a bare NOT would leave the
  // grouping to precedence.
  if (meant.kind == NODE_SUBQUERY || (takes_not && meant.kind != NODE_OPERATOR)) {
    out_.Insert(start, Token::kNot);
  } else {
    Negate(start);
  }
}

void ExpressionWriter::WriteOperator(const ConditionNode& node, const OperatorText& text,
                                     bool negated) {
  const size_t start = out_.length();
  if (text.form == Form::kNot) {
    // Writes no text of its own but flips the flag, so two NOTs cancel out: the outer one passes
    // true, the inner one passes false, and the operand appears as it is.
    Write(Operand(node, kA), !negated);
  } else if (IsPredicate(text.form)) {
    WritePredicate(node, text, negated);
  } else if (text.form == Form::kExists) {
    if (negated) out_.Put(Token::kNot);
    out_.Put(Token::kExists);
    WriteEnclosed(Operand(node, kA));
  } else if (IsBinary(text.form)) {
    WriteBinary(node, text.token);
    if (negated) Negate(start);
  } else {
    WriteFunction(node, text);
    if (negated) Negate(start);
    // Leaves before the count below, so a call by itself still passes for a simple operand and
    // allows LTRIM(c) NOT BETWEEN.
    return;
  }
  ++negatable_nodes_;
}

// Operands that are operators get parentheses whatever their precedence, so the tree's grouping
// survives: a product of a + b and c is written (a + b) * c. Resolve extends this to columns that
// stand for expressions.
void ExpressionWriter::WriteBinary(const ConditionNode& node, Token sign) {
  const auto write_side = [this](const ConditionNode& operand, Side side) {
    if (Resolve(operand).kind != NODE_OPERATOR) return Write(operand);
    // Has to be set before the operand is written, because WriteWildcard reads it to place the
    // star and then resets it.
    if (IsOperator(Resolve(operand), OP_WILDCARD)) walk_.wildcard_side = side;
    WriteEnclosed(operand);
    if (side == Side::kLeft) out_.Put(Token::kBlank);
  };
  write_side(Operand(node, kA), Side::kLeft);
  out_.Put(Token::kBlank, sign);
  write_side(Operand(node, kB), Side::kRight);
}

// A negated predicate has three spellings that mean the same. NOT leads the tested value where that
// can carry it (NOT c BETWEEN), joins the keyword where the operands are simple (c NOT BETWEEN),
// and otherwise encloses the whole.
void ExpressionWriter::WritePredicate(const ConditionNode& node, const OperatorText& text,
                                      bool negated) {
  const size_t start = out_.length();
  const int negatable_before = negatable_nodes_;
  const int nested_before = nested_trees_;

  // BETWEEN keeps its tested value in the third slot and its bounds in the first two; the other
  // predicates test the first.
  const ConditionNode& tested = Operand(node, text.form == Form::kBetween ? kC : kA);
  if (negated && CarriesNegation(tested, text.form)) {
    // Hands the negation to the tested value and clears it here, so that it is not applied a
    // second time below.
    Write(tested, std::exchange(negated, false));
  } else if (text.form == Form::kIsNull && Resolve(tested).kind == NODE_OPERATOR) {
    WriteEnclosed(tested);
  } else {
    WriteValue(tested);
  }
  // Taken before the other operands are written, so only nested trees in the tested value count,
  // whereas negatable nodes count in all operands.
  const bool tests_nested_tree = nested_trees_ != nested_before;

  out_.Put(Token::kBlank);
  if (text.form == Form::kIsNull) out_.Put(Token::kIs);
  // Lies after IS, so that NOT lands between the two words: c IS NOT NULL.
  const size_t keyword = out_.length();
  out_.Put(text.token);
  if (text.form == Form::kBetween) {
    WriteValue(Operand(node, kA));
    out_.Put(Token::kBlank, Token::kAnd);
    WriteValue(Operand(node, kB));
  } else if (text.form == Form::kMembership) {
    WriteEnclosed(Operand(node, kB));
  }

  if (!negated) return;
  // With bounds 1 and 9 the result can be c NOT BETWEEN 1 AND 9. A bound of a + 1 raises the
  // count, and the result is NOT (c BETWEEN 1 AND a + 1).
  if (negatable_nodes_ == negatable_before && !tests_nested_tree) {
    out_.Insert(keyword, Token::kNot);
  } else {
    Negate(start);
  }
}

// NOT binds more loosely than a predicate, so in front of the tested value it negates the whole.
bool ExpressionWriter::CarriesNegation(const ConditionNode& tested, Form predicate) const {
  if (tested.kind == NODE_COLUMN || tested.kind == NODE_CONSTANT) {
    return out_.dialect().traits().negates_leaves;
  }
  const std::optional<OperatorText> text = OperatorOf(tested);
  // A tested a + b comes out as NOT (a + b) BETWEEN 1 AND 9, which SQL reads as the negation of
  // the whole predicate. IS NULL is left out because WritePredicate encloses its operators without
  // a NOT.
  return text && IsBinary(text->form) && predicate != Form::kIsNull;
}

// The second operand serves only for its comparison sign; its own operands are not looked at. The
// sides compared are the first and the third.
void ExpressionWriter::WriteQuantified(const ConditionNode& node, Token quantifier) {
  const std::optional<OperatorText> comparison = OperatorOf(Operand(node, kB));
  if (!comparison || comparison->form != Form::kComparison) Raise(GEN_BAD_OPERAND);
  WriteValue(Operand(node, kA));
  out_.Put(Token::kBlank, comparison->token, Token::kBlank, quantifier);
  WriteEnclosed(Operand(node, kC));
}

// A list is as deep as it is long, whichever way it leans, so it is walked without recursion.
void ExpressionWriter::WriteList(const ConditionNode& head) {
  NodeSet links;
  std::vector<const ConditionNode*> pending = {&head};
  while (!pending.empty()) {
    const ConditionNode& next = *pending.back();
    pending.pop_back();
    if (IsOperator(next, OP_LIST)) {
      // Refuses a link that is reached twice, without which a circular list would never end.
      if (!links.insert(&next).second) Raise(GEN_BAD_OPERAND);
      // The second operand is pushed first so that the first is popped first. For ((1, 2), 3) the
      // stack gives 1, then 2, then 3.
      pending.push_back(&Operand(next, kB));
      pending.push_back(&Operand(next, kA));
    } else {
      Write(next);
      // Whatever is still pending yields at least one more element, so a separator is due exactly
      // when the stack is not empty.
      if (!pending.empty()) out_.Put(Token::kListSeparator);
    }
  }
}

// Everything that has no negated form of its own.
void ExpressionWriter::WriteFunction(const ConditionNode& node, const OperatorText& text) {
  switch (text.form) {
    case Form::kQuantified:
      return WriteQuantified(node, text.token);
    case Form::kList:
      return WriteList(node);
    case Form::kWord:
      return out_.Put(text.token);
    case Form::kCall0:
      return WriteCall(text.token, {});
    case Form::kCall1:
      return WriteCall(text.token, {&Operand(node, kA)});
    case Form::kCall2:
      return WriteCall(text.token, {&Operand(node, kA), &Operand(node, kB)});
    case Form::kCall3:
      return WriteCall(text.token, {&Operand(node, kA), &Operand(node, kB), &Operand(node, kC)});
    case Form::kCallOfTrimmed:
      out_.Put(text.token, Token::kOpen);
      WriteCall(Token::kRtrim, {&Operand(node, kA)});
      return out_.Put(Token::kClose);
    case Form::kTrim:
      out_.Put(Token::kRtrim, Token::kOpen);
      WriteCall(Token::kLtrim, {&Operand(node, kA)});
      return out_.Put(Token::kClose);
    case Form::kStuff: {
      // The third operand is a node that only groups two arguments, its own second and third. They
      // go between the text and its replacement, in the order that STUFF expects.
      const ConditionNode& range = Operand(node, kC);
      if (range.kind != NODE_OPERATOR) Raise(GEN_BAD_OPERAND);
      return WriteCall(Token::kStuff, {&Operand(node, kA), &Operand(range, kB), &Operand(range, kC),
                                       &Operand(node, kB)});
    }
    case Form::kConvert:
      out_.Put(Token::kConvert, Token::kOpen, ConversionTarget(Operand(node, kB)),
               Token::kListSeparator);
      Write(Operand(node, kA));
      return out_.Put(Token::kClose);
    case Form::kDatePart:
      return WriteDatePart(node, text);
    case Form::kDistinct: {
      // DISTINCT is not written here but by the first aggregate below, inside its parentheses. The
      // old value is put back so that a request that no aggregate took up does not reach a later
      // one.
      const bool was_pending = std::exchange(walk_.distinct_pending, true);
      Write(Operand(node, kA));
      walk_.distinct_pending = was_pending;
      return;
    }
    case Form::kAggregate:
      return WriteAggregate(node, text.token);
    case Form::kCountRows:
      return out_.Put(Token::kCount, Token::kOpen, Token::kStar, Token::kClose);
    case Form::kWildcard:
      return WriteWildcard(node);
    case Form::kNamedFunction:
      return WriteNamedFunction(node);
    default:
      Raise(GEN_BAD_OPERATOR);
  }
}

void ExpressionWriter::WriteCall(Token name,
                                 std::initializer_list<const ConditionNode*> arguments) {
  out_.Put(name, Token::kOpen);
  WriteSeparated(out_, std::ssize(arguments), [&](ptrdiff_t i) { Write(*arguments.begin()[i]); });
  out_.Put(Token::kClose);
}

// The subtraction stands outside the call, so the result is no closed term. It relies on the
// parentheses that WriteBinary puts around operators, as in (YEAR(d) - 1900) * 2.
void ExpressionWriter::WriteDatePart(const ConditionNode& node, const OperatorText& text) {
  if (out_.dialect().traits().has_datepart) {
    out_.Put(Token::kDatePart, Token::kOpen, text.token, Token::kListSeparator);
  } else {
    out_.Put(text.token, Token::kOpen);
  }
  Write(Operand(node, kA));
  out_.Put(Token::kClose);
  // Hosts count years from 1900 and weekdays from 0.
  if (text.code == OP_YEAR) out_.Put(Token::kMinus, "1900");
  if (text.code == OP_WEEKDAY) out_.Put(Token::kMinus, "1");
}

void ExpressionWriter::WriteAggregate(const ConditionNode& node, Token name) {
  out_.Put(name, Token::kOpen);
  // Cleared before the operand is written, so that an aggregate further down does not repeat the
  // DISTINCT.
  if (std::exchange(walk_.distinct_pending, false)) out_.Put(Token::kDistinct);
  Write(Operand(node, kA));
  out_.Put(Token::kClose);
}

// The star goes on the side of the value that faces the comparison sign: after a left operand,
// before a right one. Outside a binary operator the side is kNone and no star is written.
void ExpressionWriter::WriteWildcard(const ConditionNode& node) {
  if (walk_.wildcard_side == Side::kRight) out_.Put(Token::kStar);
  Write(Operand(node, kA));
  if (walk_.wildcard_side == Side::kLeft) out_.Put(Token::kStar);
  walk_.wildcard_side = Side::kNone;
}

void ExpressionWriter::WriteNamedFunction(const ConditionNode& node) {
  const ConditionNode& name = Operand(node, kA);
  if (name.kind != NODE_CONSTANT || ValueFamily(name.type) != FAMILY_TEXT) Raise(GEN_BAD_OPERAND);
  if (name.is_null != 0) Raise(GEN_NULL_REFERENCE);
  out_.PutNameAsGiven(out_.Lock<const char>(name.value.buffer.ref, LockKind::kConstant));
  out_.Put(Token::kOpen);
  // Tests the index directly because Operand would raise for a function without arguments. Several
  // arguments arrive as one list, which writes its own separators.
  if (node.value.op.operands[kB] >= 0) Write(Operand(node, kB));
  out_.Put(Token::kClose);
}

void ExpressionWriter::WriteEnclosed(const ConditionNode& node) {
  // WriteLeaf already puts parentheses around a nested query, so a second pair is avoided.
  if (Resolve(node).kind == NODE_SUBQUERY) return Write(node);
  out_.Put(Token::kOpen);
  Write(node);
  out_.Put(Token::kClose);
}

// Arithmetic stays bare, since it binds more tightly than the predicate around it; a comparison or
// another predicate would not.
void ExpressionWriter::WriteValue(const ConditionNode& node) {
  const std::optional<OperatorText> text = OperatorOf(Resolve(node));
  if (text && IsCondition(text->form)) return WriteEnclosed(node);
  Write(node);
}

// Both insertions use the same offset, so the later one ends up in front: a = b becomes (a = b,
// then NOT (a = b, and last NOT (a = b). Offsets that outer nodes have saved stay valid, because a
// node inserts only at or after its own start.
void ExpressionWriter::Negate(size_t start) {
  out_.Insert(start, Token::kOpen);
  out_.Insert(start, Token::kNot);
  out_.Put(Token::kClose);
}

}  // namespace qx::sqlgen
