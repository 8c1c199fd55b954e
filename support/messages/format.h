// The layout of a message file (.ri), which holds the texts that a driver shows. All words are
// little-endian and 16 bits wide. docs/message-files.md describes the format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx {

enum class MessageLayout : uint16_t {
  kBlock = 1,  // One block of NUL-terminated texts.
  kAreas = 2,  // A start area and a status area, of texts that begin with their length.
};

namespace message_format {

// The words that every file begins with. The layout follows, and then the size of the block or of
// the start area.
inline constexpr uint16_t kLeadingWords[] = {0xAD9C, 1, 1};

inline constexpr size_t kBlockOffset = 10;
inline constexpr size_t kStartAreaOffset = 12;

}  // namespace message_format
}  // namespace qx
