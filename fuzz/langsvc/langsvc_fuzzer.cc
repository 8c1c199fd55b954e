// LANGSVC's text calls. An input is the optimization group, the room, the length of the second
// text, that text, and then the main one.

#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"
#include "tests/langsvc/text_calls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The faults worth finding lie at the end of a text, and a longer one only slows the search.
  constexpr size_t kLongestText = 96;
  qx::ByteReader input(std::as_bytes(std::span(data, size)));
  const auto group = input.Le<uint8_t>();
  const auto room = input.Le<uint8_t>();
  const qx::ByteView other = input.Take(input.Le<uint8_t>());
  const qx::ByteView text = input.Take(input.remaining());
  if (input.ok() && text.size() <= kLongestText) {
    qx::langsvc::ExerciseTextCalls(qx::AsText(text), qx::AsText(other), group, room);
  }
  return 0;
}
