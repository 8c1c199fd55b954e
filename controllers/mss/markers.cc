/*
 * Edits a statement's text before it runs, either by cutting out the marked part as a view into
 * the original or by building a copy with the text before a key overwritten.
 */
#include "controllers/mss/markers.h"

#include <optional>

#include "controllers/util/setup_text.h"

namespace qx::mss {

std::string_view MssCutStatement(std::string_view statement, std::string_view markers) {
  constexpr size_t kOpenerLength = 4;
  constexpr size_t kCloserLength = 2;
  if (markers.size() < kOpenerLength + kCloserLength) return statement;

  char quote = '\0';
  for (size_t i = 0; i < statement.size(); ++i) {
    const char c = statement[i];
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (statement.substr(i).starts_with(markers.substr(0, kOpenerLength))) {
      const std::string_view rest = statement.substr(i + kOpenerLength);
      const size_t end = rest.find(markers.substr(kOpenerLength, kCloserLength));
      // With the markers "<<[[" and "]]", "a <<[[b]] c" gives "b". Without the closer the whole
      // statement is kept.
      return end != std::string_view::npos ? rest.substr(0, end) : statement;
    } else if (c == '\'' || c == '"') {
      quote = c;
    }
  }
  return statement;
}

std::string RewriteForGateway(std::string_view statement, std::string_view gateway_text) {
  std::string text(statement);
  const std::optional<std::string_view> value = ctl::CtlFindKey(statement, "DG");
  if (!value) return text;
  const size_t end = value->data() - statement.data();
  // Only the end of a text that is too long is kept, so that the write cannot start before the
  // statement. If the value is at offset 10 and the text has 4 characters, offsets 6 to 9 are
  // overwritten.
  if (gateway_text.size() > end) gateway_text.remove_prefix(gateway_text.size() - end);
  return text.replace(end - gateway_text.size(), gateway_text.size(), gateway_text).substr(1);
}

}  // namespace qx::mss
