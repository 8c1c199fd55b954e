#include "translator/base/format.h"

#include <cstddef>
#include <optional>

#include "platform/ascii.h"

namespace qx::translator {
namespace {

struct Field {
  size_t length = 0;  // Of its spelling in the format.
  size_t width = 0;
  bool left_aligned = false;
  char padding = ' ';
};

// The field that `format` begins with. A width is a single digit.
std::optional<Field> ParseField(std::string_view format) {
  if (!format.starts_with('%')) return std::nullopt;
  std::string_view rest = format.substr(1);
  Field field;
  field.left_aligned = rest.starts_with('-');
  if (rest.starts_with('0')) field.padding = '0';
  if (field.left_aligned || field.padding == '0') rest.remove_prefix(1);
  if (!rest.empty() && IsAsciiDigit(rest.front())) {
    field.width = rest.front() - '0';
    rest.remove_prefix(1);
  }
  if (!rest.starts_with('s') && !rest.starts_with('d')) return std::nullopt;
  field.length = format.size() - rest.size() + 1;
  return field;
}

std::string Padded(const std::string& text, const Field& field) {
  if (text.size() >= field.width) return text;
  const std::string padding(field.width - text.size(), field.padding);
  return field.left_aligned ? text + padding : padding + text;
}

}  // namespace

std::string Format(std::string_view format, FormatValues values) {
  std::string text;
  const FormatValue* next = values.begin();
  while (!format.empty() && next != values.end()) {
    if (const std::optional<Field> field = ParseField(format)) {
      text += Padded(next->text(), *field);
      ++next;
      format.remove_prefix(field->length);
    } else {
      text += format.front();
      format.remove_prefix(1);
    }
  }
  return text.append(format);
}

}  // namespace qx::translator
