// CHARSVC's twelve entry points, whose contract is in quarrix/char_services.h.

#include <utility>

#include "quarrix/char_services.h"
#include "services/charsvc/browse.h"
#include "services/charsvc/translators.h"
#include "services/common/module_marks.h"
#include "support/directories/directories.h"
#include "support/kit/fixed_box.h"
#include "support/kit/guard.h"

// Only borrows the host's services, which must outlive it.
struct CharContext {
  const HostServices* host;
};

// Has its own pointer to the host, so it stays usable after the context it was made from is
// destroyed. The record belongs to the cache and may serve several handles.
struct TranslatorHandle {
  const HostServices* host;
  TranslatorRecord* record;
};

namespace qx::charsvc {
namespace {

// CHS_FLAG_MODE_1 wins if both flags are set, and neither gives mode 0. The mode is part of the
// cache key, so requests that differ only in it get separate records.
uint16_t ModeOf(uint16_t flags) {
  if ((flags & CHS_FLAG_MODE_1) != 0) return 1;
  return (flags & CHS_FLAG_MODE_2) != 0 ? 2 : 0;
}

// Runs a lookup with CHARSVC's own directory current, so that it finds the files that lie there.
template <typename Lookup>
auto LookUpAtHome(Lookup lookup) {
  const auto at_home = [&] {
    // This must be a named local: it lives until lookup has returned, while an unnamed temporary
    // would be gone before the lookup began.
    const ScopedModuleDirectory directory("CHARSVC");
    return lookup();
  };
  // Both fallbacks are null, so a lookup that ends in one looks to callers like one that found
  // nothing.
  return Guard(at_home, nullptr, nullptr);
}

CharStatus StatusOf(int16_t translated) { return translated != 0 ? CHS_OK : CHS_NOT_CONVERTED; }

}  // namespace

QX_EXPORT CharStatus TXCMBCONTEXTCONSTRUCT(const HostServices* host, CharContext** context) {
  // Cleared before the checks, so that a failed call leaves no stale pointer with the caller.
  if (context != nullptr) *context = nullptr;
  if (host == nullptr || context == nullptr) return CHS_UNAVAILABLE;
  *context = FixedBox<CharContext>::TryMake(*host, {host}).Release();
  return *context != nullptr ? CHS_OK : CHS_NO_MEMORY;
}

QX_EXPORT CharStatus TXCMBCONTEXTDESTROY(CharContext** context) {
  if (context == nullptr || *context == nullptr) return CHS_BAD_HANDLE;
  // Clearing the caller's pointer makes a second destroy through the same variable answer
  // CHS_BAD_HANDLE.
  CharContext* ending = std::exchange(*context, nullptr);
  FixedBox<CharContext>::Free(*ending->host, ending);
  return CHS_OK;
}

QX_EXPORT CharStatus TXCMBCONSTRUCT(CharContext* context, uint16_t code_page, uint16_t group,
                                    uint16_t option, uint16_t flags,
                                    TranslatorHandle** translator) {
  if (translator != nullptr) *translator = nullptr;
  if (context == nullptr || translator == nullptr) return CHS_UNAVAILABLE;
  const HostServices& host = *context->host;
  // Allocated before the lookup, so that a lack of memory here leaves no counted translator to
  // give back.
  auto handle = FixedBox<TranslatorHandle>::TryMake(host, {.host = &host});
  if (!handle) return CHS_NO_MEMORY;

  const TranslatorKey key{
      .code_page = code_page, .group = group, .mode = ModeOf(flags), .option = option};
  handle->record = LookUpAtHome([&] { return ChsFindTranslator(key, host); });
  // The null carries no reason, so a shortage of memory inside the lookup is also answered with
  // CHS_UNAVAILABLE.
  if (handle->record == nullptr) return CHS_UNAVAILABLE;
  *translator = handle.Release();
  return CHS_OK;
}

QX_EXPORT CharStatus TXCMBDESTROY(TranslatorHandle** translator) {
  if (translator == nullptr || *translator == nullptr) return CHS_BAD_HANDLE;
  TranslatorHandle* ending = std::exchange(*translator, nullptr);
  // The record is given back first, while the handle that points to it still exists. The handle is
  // then freed whatever the answer, so CHS_BAD_HANDLE can also mean that the host refused to
  // unload the module, and the handle is gone all the same.
  const bool released = ChsReleaseTranslator(ending->record, *ending->host);
  FixedBox<TranslatorHandle>::Free(*ending->host, ending);
  return released ? CHS_OK : CHS_BAD_HANDLE;
}

QX_EXPORT CharStatus TXCMBTRANSLMBCSTONATIVE(TranslatorHandle* translator, const char* source,
                                             uint16_t capacity, char* destination, uint16_t* length,
                                             uint16_t* substituted) {
  if (translator == nullptr) return CHS_UNAVAILABLE;
  const TranslatorRecord& record = *translator->record;
  // The record's function takes the destination before its capacity, the reverse of this entry
  // point's order. A result of 0 becomes CHS_NOT_CONVERTED.
  return StatusOf(record.ToNative(record.data, source, destination, capacity, length, substituted));
}

QX_EXPORT CharStatus TXCMBTRANSNATIVETOLMBCS(TranslatorHandle* translator, const char* source,
                                             uint16_t source_length, uint16_t size,
                                             char* destination, uint16_t* length) {
  if (translator == nullptr) return CHS_UNAVAILABLE;
  const TranslatorRecord& record = *translator->record;
  return StatusOf(record.ToLmbcs(record.data, source, source_length, destination, size, length));
}

QX_EXPORT CharStatus TXCMBCOUNTCHARS(TranslatorHandle* translator, const char* text, uint16_t size,
                                     uint16_t* count) {
  if (translator == nullptr || count == nullptr) return CHS_UNAVAILABLE;
  *count = translator->record->Count(translator->record->data, text, size);
  // The count is not a status: 0 characters still answers CHS_OK.
  return CHS_OK;
}

QX_EXPORT CharStatus TXCMBGETCODEPAGE(TranslatorHandle* translator, uint16_t* code_page) {
  if (translator == nullptr || code_page == nullptr) return CHS_UNAVAILABLE;
  *code_page = translator->record->code_page;
  return CHS_OK;
}

QX_EXPORT CharStatus TXCMBGETGROUP(TranslatorHandle* translator, uint16_t* group) {
  if (translator == nullptr || group == nullptr) return CHS_UNAVAILABLE;
  *group = translator->record->group;
  return CHS_OK;
}

QX_EXPORT CharStatus TXCMBBROWSECONSTRUCT(CharContext* context, BrowseRecord** browse) {
  if (browse != nullptr) *browse = nullptr;
  if (context == nullptr || browse == nullptr) return CHS_UNAVAILABLE;
  *browse = LookUpAtHome([&] { return ChsBrowseBegin(*context->host); });
  return *browse != nullptr ? CHS_OK : CHS_UNAVAILABLE;
}

QX_EXPORT CharStatus TXCMBBROWSECODEPAGE(BrowseRecord* browse, uint16_t* code_page,
                                         const char** description, uint16_t* length) {
  if (browse == nullptr || code_page == nullptr || description == nullptr || length == nullptr) {
    return CHS_UNAVAILABLE;
  }
  // The first fallback marks a lack of memory. That mark is tested before the code page below, so
  // that it is not taken for the end of the list.
  const BrowsedCodePage next =
      Guard([&] { return ChsBrowseNext(*browse); }, {.is_out_of_memory = true}, {});
  *code_page = next.code_page;
  *description = next.description.data();
  *length = static_cast<uint16_t>(next.description.size());
  if (next.is_out_of_memory) return CHS_NO_MEMORY;
  // Code page 0 stands for the end; ParseCodePageLine accepts no entry with that number.
  return next.code_page != 0 ? CHS_OK : CHS_END_OF_LIST;
}

QX_EXPORT CharStatus TXCMBBROWSEDESTROY(BrowseRecord** browse) {
  if (browse == nullptr || *browse == nullptr) return CHS_BAD_HANDLE;
  ChsBrowseEnd(std::exchange(*browse, nullptr));
  return CHS_OK;
}

// Filled by position. TXCMBGETCODEPAGE and TXCMBGETGROUP have the same signature, so the compiler
// would not notice if they changed places.
constexpr CharServiceTable kTable = {
    TXCMBCONTEXTCONSTRUCT,   TXCMBCONTEXTDESTROY,     TXCMBCONSTRUCT,      TXCMBDESTROY,
    TXCMBTRANSLMBCSTONATIVE, TXCMBTRANSNATIVETOLMBCS, TXCMBCOUNTCHARS,     TXCMBGETCODEPAGE,
    TXCMBGETGROUP,           TXCMBBROWSECONSTRUCT,    TXCMBBROWSECODEPAGE, TXCMBBROWSEDESTROY};

}  // namespace qx::charsvc

QX_SERVICE_MARKS("vd910513 nbWindows LMBCS Services Driver");
QX_DEFINE_MODULE(&qx::charsvc::kTable)
