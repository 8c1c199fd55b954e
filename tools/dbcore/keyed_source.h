// The readable form of DBCORE's templates and message files.
//
//   # A comment.
//   key = a value, without the blanks around it
//
// In a value, \| is the byte 0x7F, \xNN any byte and \\ a backslash. A backslash at the end of a
// line joins the next line to it, less that line's indentation.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qx::tools {

struct Entry {
  std::string key;
  std::string value;
  std::string place;  // "file:line"
};

class SourceError : public std::runtime_error {
 public:
  SourceError(const std::string& place, const std::string& what)
      : std::runtime_error(place + ": " + what) {}
};

// Adds the entries of one source. An entry replaces that of an earlier source with the same key;
// within one source that throws SourceError, as does any malformed line.
void ReadKeyedSource(std::string_view name, std::string_view text, std::vector<Entry>& entries);

}  // namespace qx::tools
