// Choosing the rule or the alias for a path. Paths are compared as bytes: the language services
// would take the menu key for the start of a character.

#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "translator/engine/context.h"

namespace qx::translator {

// How many bytes at the start of `path` the whole pattern matches, or 0. "?" matches any one byte,
// and "*" all that are left.
size_t XlMatchLength(std::string_view pattern, std::string_view path);

struct RuleMatch {
  const XlateNode* rule = nullptr;
  size_t length = 0;
};

// The rule that matches most of the context's path, and at least the part that has been produced.
// Of equals it is the first.
std::optional<RuleMatch> XlBestXlate(const TranslationContext& ctx);

// The first alias for exactly this path, in any case, or null.
const AliasNode* XlFindAlias(const Model& model, std::string_view path);

}  // namespace qx::translator
