/*
 * Builds two maps keyed by folded text, so a look-up folds its argument in the same way before
 * searching. The rules are held as pointers into the model, which therefore has to outlive the
 * index and keep its rules in place.
 */
#include "translator/engine/keyword_index.h"

#include <algorithm>

#include "platform/ascii.h"
#include "translator/base/text.h"

namespace qx::translator {

KeywordIndex::KeywordIndex(const Model& model) {
  for (size_t row = 0; row < kKeywordCount; ++row) {
    const std::string text = XlFoldString(model.keywords.texts[row]);
    // If two rows fold to the same text, the earlier one stays.
    rows_.try_emplace(text, row);
    longest_text_ = std::max(longest_text_, text.size());
  }
  for (const XlateNode& rule : model.xlates) {
    if (rule.pattern.starts_with('{')) rules_[XlFoldString(rule.pattern)].push_back(&rule);
  }
}

std::optional<size_t> KeywordIndex::FindRow(std::string_view text) const {
  const auto entry = rows_.find(XlFoldString(text));
  if (entry == rows_.end()) return std::nullopt;
  return entry->second;
}

const XlateNode* KeywordIndex::FindRule(std::string_view braced_text, std::string_view path) const {
  const auto entry = rules_.find(XlFoldString(braced_text));
  if (entry == rules_.end()) return nullptr;
  for (const XlateNode* rule : entry->second) {
    // A missing or empty When fits every path, so such a rule hides those listed after it for the
    // same text.
    if (!rule->when || rule->when->empty() || EqualsIgnoringCase(*rule->when, path)) return rule;
  }
  return nullptr;
}

}  // namespace qx::translator
