/*
 * Picks the translation rule or the alias for a menu path by going through the model's lists in
 * order. XlBestXlate measures the rules with XlMatchLength and keeps the longest match, while
 * XlFindAlias stops at the first pattern equal to the whole path.
 */
#include "translator/engine/rules.h"

#include "platform/ascii.h"

namespace qx::translator {

size_t XlMatchLength(std::string_view pattern, std::string_view path) {
  size_t length = 0;
  for (; length < pattern.size() && length < path.size(); ++length) {
    if (pattern[length] == '*') return path.size();
    if (pattern[length] != '?' && pattern[length] != path[length]) return 0;
  }
  const std::string_view unused = pattern.substr(length);
  // The path may be longer than the pattern, but not the reverse: "a?" on "abc" gives 2, "abc" on
  // "ab" leaves "c" over and gives 0, and "ab*" on "ab" gives 2.
  return unused.empty() || unused == "*" ? length : 0;
}

std::optional<RuleMatch> XlBestXlate(const TranslationContext& ctx) {
  const MenuPath& path = ctx.path;
  ctx.Trace("finding [%s] [%d]", ShownPath(path.text()), path.produced());
  if (path.size() < kShortestCommand) return std::nullopt;
  std::optional<RuleMatch> best;
  for (const XlateNode& rule : ctx.translation.model.xlates) {
    const size_t length = XlMatchLength(rule.pattern, path.text());
    if (length == 0 || length < path.produced()) continue;
    ctx.Trace("XLATE MATCH (%s)", ShownPath(rule.pattern));
    if (!best || length > best->length) best = {&rule, length};
  }
  if (best) ctx.Trace("Selected match (%s)", ShownPath(best->rule->pattern));
  return best;
}

const AliasNode* XlFindAlias(const Model& model, std::string_view path) {
  for (const AliasNode& alias : model.aliases) {
    if (EqualsIgnoringCase(alias.pattern, path)) return &alias;
  }
  return nullptr;
}

}  // namespace qx::translator
