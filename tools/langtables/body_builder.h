// Writes the body of a character table, section by section. Everything here throws when a value
// does not fit its field.

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "langsvc/table_format.h"
#include "platform/bytes.h"
#include "tools/langtables/repertoire.h"

namespace qx::langsvc {

// What a table holds for each code. An entry shorter than its format gets zeros in front.
using Entries = std::map<uint32_t, Bytes>;

template <typename T>
Bytes LittleEndian(std::type_identity_t<T> value) {
  Bytes bytes;
  AppendLe<T>(bytes, value);
  return bytes;
}

uint16_t Checked16(size_t value);

// Copies `text` into a field of `bytes` that is still all zeros.
void WriteText(Bytes& bytes, TextField field, std::string_view text);

// Sections are searched in the order in which they are added.
class BodyBuilder {
 public:
  BodyBuilder(Format output_format, NotFoundAction not_found_action)
      : output_format_(output_format), not_found_action_(not_found_action) {}

  // One range for each cluster of codes. A code missing inside a cluster gets an entry of zeros.
  BodyBuilder& Ranges(Format format, const Entries& entries);
  BodyBuilder& List(Format format, const Entries& entries, size_t key_width = sizeof(uint32_t));
  BodyBuilder& TextList(size_t key_width, Format format,
                        const std::map<std::string, std::string>& texts);
  BodyBuilder& Constant(CodeRange codes, Format format, const Bytes& entry);
  BodyBuilder& Arithmetic(CodeRange codes, Operation operation, Format format = kFormatByte,
                          uint32_t operand = 0);

  Bytes Build() const;

 private:
  // These add a section and return it, for the data to be appended.
  Bytes& AddSection(SectionType type, Format format, size_t header_size);
  Bytes& AddCovering(SectionType type, Format format, CodeRange codes, size_t header_size);
  Bytes& AddList(Format format, size_t count, size_t key_width);

  Format output_format_;
  NotFoundAction not_found_action_;
  std::vector<Bytes> sections_;
};

}  // namespace qx::langsvc
