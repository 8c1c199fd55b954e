/*
 * Turns keyed entries into the two kinds of file that DBCORE reads. CompileTemplate first gathers
 * the capability bits and puts each pattern in its slot, and only then writes the alphabet, the
 * header words, the bitmap and the patterns. CompileMessages strings its entries together in the
 * order given. An entry that either refuses throws SourceError with that entry's place.
 */
#include "tools/dbcore/compilers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string_view>

#include "core/message_file.h"
#include "platform/ascii.h"
#include "support/kit/capabilities.h"

namespace qx::tools {
namespace {

constexpr char kTerminator = '\x1E';
constexpr char kIgnored = '\n';
constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

constexpr int kSystemPatterns = 90;
constexpr int kPatterns = kSystemPatterns + 113;
constexpr size_t kHeaderWords = 8;
// Packed as day, month and years since 1980: 10 << 9 | 6 << 5 | 30.
constexpr size_t kFormatDate = 0x14DE;  // 1990-06-30

// DBCORE's limit counts four bytes for each entry.
constexpr size_t kMostText = UINT16_MAX - 4 * kPatterns;

// Writes the low 16 bits as four hexadecimal digits, so 90 becomes "005a". Higher bits are
// dropped, which lets CompileTemplate pass a whole dword for its lower half.
std::string Word(size_t value) {
  std::string digits;
  for (int shift = 12; shift >= 0; shift -= 4) digits += kAlphabet[value >> shift & 0xF];
  return digits;
}

std::string Ended(std::string_view item) { return std::string(item) + kTerminator + kIgnored; }

CapabilityBitmap CapabilitiesOf(const Entry& entry) {
  CapabilityBitmap bitmap = {};
  std::istringstream names(entry.value);
  for (std::string name; names >> name;) {
    const std::optional<CapabilityBits> bits = FindCapability(name);
    if (!bits) throw SourceError(entry.place, name + " is no capability");
    AddCapability(bitmap, *bits);
  }
  return bitmap;
}

// Numbers start at -90 and slots at 0: -90 goes to slot 0, 0 to slot 90 and 112 to slot 202, the
// last.
size_t IndexOfPattern(const Entry& entry) {
  const std::optional<int> number = TextToNumber<int>(entry.key);
  if (!number || *number < -kSystemPatterns || *number >= kPatterns - kSystemPatterns) {
    throw SourceError(entry.place, entry.key + " is no pattern number");
  }
  // Ended puts these two bytes behind each item, so inside a pattern they would upset the division
  // into items.
  if (entry.value.find_first_of({kTerminator, kIgnored}) != std::string::npos) {
    throw SourceError(entry.place, "a pattern cannot hold the bytes 0x0A and 0x1E");
  }
  return *number + kSystemPatterns;
}

}  // namespace

std::string CompileTemplate(const std::vector<Entry>& entries) {
  CapabilityBitmap capabilities = {};
  std::array<std::string, kPatterns> patterns;
  size_t text_size = 0;
  for (const Entry& entry : entries) {
    if (entry.key == "capabilities") {
      capabilities = CapabilitiesOf(entry);
      continue;
    }
    patterns[IndexOfPattern(entry)] = entry.value;
    // The extra byte is for the terminator. An absent pattern adds nothing to the size, though it
    // still gets an empty item below.
    if (!entry.value.empty()) text_size += entry.value.size() + 1;
    if (text_size > kMostText) throw SourceError(entry.place, "the patterns are too long");
  }

  std::string file = Ended("") + Ended("") + Ended(kAlphabet);
  for (const size_t word : std::array<size_t, kHeaderWords>{
           kHeaderWords, kFormatDate, kFormatDate, 0, 0, kPatterns, kSystemPatterns, text_size}) {
    file += Word(word);
  }
  for (const uint32_t dword : capabilities.dwords)
    file += kIgnored + Word(dword >> 16) + Word(dword);
  file += Ended("");
  // A pattern's number is not written, only implied by its position, so empty slots must be
  // written too.
  for (const std::string& pattern : patterns) file += Ended(pattern);
  return file;
}

std::string CompileMessages(const std::vector<Entry>& entries) {
  std::string file;
  for (const Entry& entry : entries) {
    const std::string compiled = entry.key + '=' + entry.value + '\0';
    // The limit covers the key, the equals sign and the closing NUL as well as the text.
    if (compiled.size() > core::kLongestMessageEntry)
      throw SourceError(entry.place, "the text is too long");
    file += compiled;
  }
  return file;
}

}  // namespace qx::tools
