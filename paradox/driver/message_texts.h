// An instance's view of the message file. All texts are in the system code page.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/driver/status.h"
#include "quarrix/records.h"

namespace qx::paradox {

inline constexpr std::string_view kModuleName = "PDXDRV";
inline constexpr VersionPair kDriverVersion = {2, 4};

// The start texts, which are read when the instance opens. messages.txt has them all.
enum class StartText : uint8_t {
  kVersion = 0,
  kDriverName = 1,
  kVendor = 2,
  kFallback = 3,
  kTextName = 5,
  kTextDescription = 6,  // A format for the width.
  kNumberName = 7,
  kNumberDescription = 8,
  kCurrencyName = 9,
  kCurrencyDescription = 10,
  kShortName = 11,
  kShortDescription = 12,
  kDateName = 13,
  kDateDescription = 14,
  kKeyName = 15,
  kKeyDescription = 16,
  kDatabaseDescription = 17,
  kSortAscii = 18,
  kSortIntl = 19,
  kSortNordan = 20,
  kSortSwedfin = 21,
  kTableExtension = 23,
  kCommands = 24,
  kBinaryName = 25,
  kMemoName = 26,
  kMemoDescription = 27,
  kBinaryDescription = 28,
};

class MessageTexts {
 public:
  explicit MessageTexts(std::pmr::memory_resource* memory) : path_(memory), start_texts_(memory) {}

  // False if the file is missing or damaged, or is that of another version.
  bool PdxLoadMessageFile();
  bool is_loaded() const { return !path_.empty(); }

  // These two need the file to be loaded.

  std::string_view PdxGetText(StartText text) const {
    return start_texts_[static_cast<size_t>(text)];
  }

  // Reads the file again. Gives StartText::kFallback for a text that cannot be had.
  std::string StatusText(PdxStatus status) const;

 private:
  std::pmr::string path_;
  std::pmr::vector<std::pmr::string> start_texts_;
};

}  // namespace qx::paradox
