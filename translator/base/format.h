// Putting values into the translator's message and log formats.

#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qx::translator {

// A text or a whole number.
class FormatValue {
 public:
  template <std::convertible_to<std::string_view> Text>
  FormatValue(const Text& text) : text_(text) {}  // NOLINT(google-explicit-constructor)

  template <std::integral Number>
  FormatValue(Number number)  // NOLINT(google-explicit-constructor)
      : text_(std::to_string(number)) {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

using FormatValues = std::initializer_list<FormatValue>;

// Replaces each "%s" or "%d" by the next value, whatever its type. A width pads as printf does:
// "%-8s", "%2d", "%02d". Any other "%", and a field that has no value left, stays as it is, so a
// format may come from a model.
//
//   Format("Adding cell (%s) to column (%d)", {address, column})
std::string Format(std::string_view format, FormatValues values);

}  // namespace qx::translator
