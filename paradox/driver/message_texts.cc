/*
 * Reads the start texts into memory once, where their numbers serve as indexes, while the text of
 * a status is fetched from the file each time it is wanted.
 */
#include "paradox/driver/message_texts.h"

#include <optional>

#include "paradox/driver/format.h"
#include "support/messages/message_file.h"
#include "support/messages/search.h"

namespace qx::paradox {
namespace {

// Counts up to the highest number, 28, and so includes the numbers that StartText leaves out.
// Skipping those would shift the later texts.
constexpr size_t kStartTextCount = static_cast<size_t>(StartText::kBinaryDescription) + 1;

std::string VersionText() {
  return PdxFormatText(std::string::npos, "PDXDRV %u.%u",
                       {kDriverVersion.major, kDriverVersion.minor});
}

}  // namespace

bool MessageTexts::PdxLoadMessageFile() {
  const std::optional<std::string> path =
      FindMessageFile(kModuleName, MessageSearch::kFirstThatExists);
  if (!path) return false;
  const std::optional<MessageFile> file = MessageFile::Read(*path, MessageLayout::kAreas);
  if (!file) return false;

  start_texts_.reserve(kStartTextCount);
  for (size_t number = 0; number < kStartTextCount; ++number) {
    const std::optional<std::string_view> text = file->StartText(number);
    if (!text) return false;
    start_texts_.emplace_back(*text);
  }
  if (PdxGetText(StartText::kVersion) != VersionText()) return false;
  // Set last, because is_loaded() goes by the path alone. A load that fails earlier leaves it
  // unset.
  path_ = *path;
  return true;
}

std::string MessageTexts::StatusText(PdxStatus status) const {
  const std::string_view fallback = PdxGetText(StartText::kFallback);
  const int number = MessageNumberOf(status);
  const std::optional<MessageFile> file =
      number >= 0 ? MessageFile::Read(path_, MessageLayout::kAreas) : std::nullopt;
  return std::string(file ? file->StatusText(number).value_or(fallback) : fallback);
}

}  // namespace qx::paradox
