// Finds keywords, and the rules for them, by their spelling in any case and pitch. Folding depends
// on the worksheet's group, so an index serves one worksheet.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "translator/model/model.h"

namespace qx::translator {

class KeywordIndex {
 public:
  explicit KeywordIndex(const Model& model);

  // The first row of the KeywordTable that is spelt so.
  std::optional<size_t> FindRow(std::string_view text) const;

  // No spelling has more characters.
  size_t longest_text() const { return longest_text_; }

  // The first rule for a braced text whose When, if it has one, is `path`. Null if there is none.
  const XlateNode* FindRule(std::string_view braced_text, std::string_view path) const;

 private:
  std::unordered_map<std::string, size_t> rows_;
  size_t longest_text_ = 0;
  std::unordered_map<std::string, std::vector<const XlateNode*>> rules_;
};

}  // namespace qx::translator
