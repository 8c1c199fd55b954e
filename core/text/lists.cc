#include "core/text/lists.h"

#include <algorithm>
#include <vector>

#include "controllers/util/text.h"

namespace qx::core {

size_t CoreListFind(std::string_view list, std::string_view text) {
  const std::vector<std::string_view> items = ctl::ListItems(list);
  const auto found = std::ranges::find(items, text);
  return text.empty() || found == items.end() ? 0 : found - items.begin() + 1;
}

std::string_view CoreListItem(std::string_view list, size_t position) {
  const std::vector<std::string_view> items = ctl::ListItems(list);
  return position >= 1 && position <= items.size() ? items[position - 1] : std::string_view();
}

}  // namespace qx::core
