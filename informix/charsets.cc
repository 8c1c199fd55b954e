/*
 * Loads the list of character sets from CHARSVC and converts text through one translator per set.
 * `IfxLoadCharsets` must succeed before `first` is used, as it makes the translator for index 0;
 * others are made when selected. `Charsets` owns the handles and a `Translator` merely borrows
 * one, so it must not outlive the `Charsets` it came from.
 */
#include "informix/charsets.h"

#include <algorithm>

#include "informix/failure.h"
#include "support/kit/common_slots.h"
#include "support/lmbcs/client.h"

namespace qx::informix {
namespace {

constexpr uint16_t kSubstitute = '?';
constexpr size_t kLongestCharacter = 3;

}  // namespace

std::optional<size_t> Translator::ToNative(const char* lmbcs, std::span<char> native) const {
  uint16_t length = 0;
  const CharStatus status = LmbTransLmbcsToNative(handle_, lmbcs, SizeWord(native.size()),
                                                  native.data(), &length, nullptr);
  return status == CHS_OK ? std::optional<size_t>(length) : std::nullopt;
}

std::optional<std::string> Translator::IfxLmbcsToNative(const char* lmbcs, size_t size) const {
  if (lmbcs == nullptr) return "";
  // `size` must be at least 1, or the subtraction wraps round.
  std::string native(size - 1, '\0');
  const std::optional<size_t> length = ToNative(lmbcs, native);
  if (!length) return std::nullopt;
  native.resize(*length);
  return native;
}

std::string Translator::ToLmbcs(std::string_view native) const {
  // Room for the longest case and a NUL: 4 native bytes get 13. A failed conversion gives an empty
  // text.
  std::string lmbcs(native.size() * kLongestCharacter + 1, '\0');
  lmbcs.resize(IfxNativeToLmbcs(native, lmbcs).value_or(0));
  return lmbcs;
}

Charsets::~Charsets() {
  // Translators go before the service that made them is released.
  for (Set& set : sets_) {
    if (set.translator != nullptr) LmbDestroy(&set.translator);
  }
  if (is_bound_) LmbReleaseCharService(host_);
}

bool Charsets::IfxLoadCharsets() {
  // Kept in the member so that the destructor releases the service even if a later step fails.
  is_bound_ = LmbBindCharService(host_) == RC_OK;
  CharContext* context = nullptr;
  if (!is_bound_ || LmbContextConstruct(&host_, &context) != CHS_OK) return false;
  BrowseRecord* browse = nullptr;
  const bool is_read = LmbBrowseConstruct(context, &browse) == CHS_OK && ReadList(browse);
  if (browse != nullptr) LmbBrowseDestroy(&browse);
  LmbContextDestroy(&context);
  // An empty list fails here, because index 0 is then out of range.
  return is_read && IfxSelectCodePage(0);
}

bool Charsets::ReadList(BrowseRecord* browse) noexcept try {
  names_ = HostArray<HostRef>(host_, kMaxCount, host_.null_ref);
  for (Set& set : sets_) {
    const char* name = nullptr;
    uint16_t length = 0;
    const CharStatus status = LmbBrowseCodePage(browse, &set.code_page, &name, &length);
    if (status == CHS_END_OF_LIST) break;
    // A list cut short would pass for the whole of it.
    if (status != CHS_OK) return false;
    // The right side is evaluated first, so `count_` does not move if the copy throws. The set
    // owns the text; `names_` holds just its reference.
    names_[count_++] = set.name.emplace(HostBlock::CopyText(host_, TextOrEmpty(name))).ref();
  }
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

std::optional<Translator> Charsets::IfxSelectCodePage(int16_t index) {
  if (index < 0 || index >= count_) return std::nullopt;
  Set& set = sets_[index];
  if (set.translator != nullptr) return Translator(set.translator);
  CharContext* context = nullptr;
  if (LmbContextConstruct(&host_, &context) != CHS_OK) return std::nullopt;
  TranslatorHandle* made = nullptr;
  const CharStatus status =
      LmbConstruct(context, set.code_page, kLmbcsGroup, kSubstitute, 0, &made);
  LmbContextDestroy(&context);
  if (status != CHS_OK) return std::nullopt;
  // Stored only on success, so a refused set is tried again at the next selection.
  set.translator = made;
  return Translator(made);
}

}  // namespace qx::informix
