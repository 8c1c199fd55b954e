// Expanding a pattern into a text. docs/dbcore-templates.md describes the language.
//
// Three steps call each other: the expander reads a pattern, the substitution writes a term, which
// may take another pattern, and the condition walker writes a tree of operators.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_set>

#include "core/text/arguments.h"
#include "core/text/converter.h"
#include "core/text/host_refs.h"
#include "core/text/output.h"
#include "core/text/settings.h"
#include "core/text/template.h"

namespace qx::core {

// The state of writing one text. Failures are those of `out`.
struct Expansion {
  Template& dialect;
  CoreSettings& settings;
  const Converter& converter;
  Output out;
  HostRefs refs = {};  // For the host's records that the terms name.
  const char* default_owner = nullptr;
  const char* product_name = nullptr;
  uint16_t statement_flags = 0;  // CTL_FLAG_*
  std::optional<Scope> scope;

  // What is being written around the present point. Only bad data repeats a node.
  int open_patterns = 0;
  std::unordered_set<const ConditionNode*> open_nodes;
};

// Appends the expansion of a pattern, whose counters it advances. An empty pattern is absent.
void CoreExpandPattern(Expansion& expansion, std::span<char> pattern, PatternCall& call);

inline void CoreExpandPattern(Expansion& expansion, int pattern, PatternCall& call) {
  CoreExpandPattern(expansion, expansion.dialect.mutable_text(pattern), call);
}

enum class Answer { kWritten, kCondition, kTrue, kFalse };

// Writes a term, or answers its test.
Answer CoreSubstitute(Expansion& expansion, Term& term);

// Follows nodes and column references to what they stand for. A node that is left is an operator or
// a nested query.
Term CoreResolve(Expansion& expansion, Term term);

// Writes such a node, or a term::Operator, with all its operands.
void CoreExpandNested(Expansion& expansion, const Term& condition);

}  // namespace qx::core
