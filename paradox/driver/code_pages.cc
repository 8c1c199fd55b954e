#include "paradox/driver/code_pages.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/system_services.h"
#include "support/lmbcs/client.h"

namespace qx::paradox {
namespace {

constexpr uint16_t kSubstitute = '?';
constexpr size_t kNameSize = 140;
constexpr std::string_view kNoDescription = "\"\"";

struct Listed {
  uint16_t code_page;
  std::string description;
};

// Empty when there is no list; nothing when CHARSVC had no memory for all of it.
std::optional<std::vector<Listed>> ListCodePages(CharContext* context) {
  BrowseRecord* browse = nullptr;
  if (LmbBrowseConstruct(context, &browse) != CHS_OK) return std::vector<Listed>{};
  const std::unique_ptr<BrowseRecord*, decltype(&LmbBrowseDestroy)> ending(&browse,
                                                                           LmbBrowseDestroy);
  std::vector<Listed> listed;
  uint16_t code_page = 0;
  const char* description = nullptr;
  uint16_t length = 0;
  CharStatus status = CHS_OK;
  while ((status = LmbBrowseCodePage(browse, &code_page, &description, &length)) == CHS_OK) {
    std::string text(description != nullptr ? std::string_view(description, length)
                                            : kNoDescription);
    text.erase(0, text.find_first_not_of(" \t,"));
    listed.push_back({code_page, std::move(text)});
  }
  if (status == CHS_NO_MEMORY) return std::nullopt;
  return listed;
}

}  // namespace

bool CodePages::PdxInitCodePages(PdxStatusFrame& frame) {
  const HostServices& host = frame.host();
  is_bound_ = LmbBindCharService(host) == RC_OK;
  if (!is_bound_ || LmbContextConstruct(&host, &context_) != CHS_OK) {
    return frame.Fail(PdxStatus::kNoConverter);
  }
  const uint16_t system = SystemCodePage();
  entries_.push_back({HostBlock::CopyText(host, std::to_string(system), kTextKind), system});
  if (!Select(frame, 0)) return false;

  const std::optional<std::vector<Listed>> listed = ListCodePages(context_);
  if (!listed) return frame.Fail(PdxStatus::kNoMemory, "the list of code pages");
  if (listed->empty()) return frame.Fail(PdxStatus::kNoConverter);
  for (const Listed& one : *listed) {
    if (!PdxAddCodePageEntry(frame, one.code_page, one.description)) return false;
  }
  names_ = HostArray<HostRef>(host, entries_.size(), {}, kDatabaseKind);
  std::ranges::transform(entries_, names_.begin(), [](auto& entry) { return entry.name.ref(); });
  return true;
}

bool CodePages::PdxAddCodePageEntry(PdxStatusFrame& frame, uint16_t code_page,
                                    std::string_view description) {
  std::array<char, kNameSize> text = {};
  if (!system_converter().ToLmbcs(description, text)) {
    return frame.Fail(PdxStatus::kNotConvertedToLmbcs, description);
  }
  HostBlock name = HostBlock::CopyText(frame.host(), text.data(), kTextKind);
  if (code_page == entries_.front().code_page) {
    entries_.front().name = std::move(name);
  } else {
    entries_.push_back({std::move(name), code_page});
  }
  return true;
}

std::optional<Converter> CodePages::Select(PdxStatusFrame& frame, int16_t index) {
  if (index < 0 || index >= std::ssize(entries_)) {
    frame.Fail(PdxStatus::kBadArgument, "there is no character set " + std::to_string(index));
    return std::nullopt;
  }
  PdxCodePageEntry& entry = entries_[index];
  if (entry.translator == nullptr &&
      LmbConstruct(context_, entry.code_page, frame.host().lmbcs_group, kSubstitute, /*flags=*/0,
                   &entry.translator) != CHS_OK) {
    frame.Fail(PdxStatus::kNoConverter);
    return std::nullopt;
  }
  return Converter(entry.translator);
}

void CodePages::PdxFreeCodePages(PdxStatusFrame& frame) {
  for (PdxCodePageEntry& entry : entries_) {
    const bool destroyed = entry.translator == nullptr || LmbDestroy(&entry.translator) == CHS_OK;
    if (!destroyed && &entry != &entries_.front()) frame.Fail(PdxStatus::kConverterNotReleased);
    frame.Release(entry.name);
  }
  entries_.clear();
  frame.Release(names_);
  if (context_ != nullptr) LmbContextDestroy(&context_);
  if (std::exchange(is_bound_, false)) LmbReleaseCharService(frame.host());
}

}  // namespace qx::paradox
