// The template that DBCORE is tested with.
#pragma once

#include <string>
#include <string_view>

namespace qx::test {

// The file that the shared patterns, recording.patterns and then `overrides` compile to.
std::string TestTemplate(std::string_view overrides = "");

// `text` with its first `from` replaced.
std::string Replaced(std::string text, std::string_view from, std::string_view to);

}  // namespace qx::test
