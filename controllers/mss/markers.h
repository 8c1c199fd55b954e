// The two rewritings that a template can ask for by markers in its statements.

#pragma once

#include <string>
#include <string_view>

namespace qx::mss {

// `markers` is four characters that open the part which is to run, and two that close it. Gives
// that part, or else the whole statement. The opening ones do not count inside quotes.
std::string_view MssCutStatement(std::string_view statement, std::string_view markers);

// For a gateway's catalog query, which is a setup text with the key "DG": writes `gateway_text`
// over what stands before that key's value, and drops the separator in front.
std::string RewriteForGateway(std::string_view statement, std::string_view gateway_text);

}  // namespace qx::mss
