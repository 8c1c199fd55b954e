#include "support/lmbcs/client.h"

#include "quarrix/return_codes.h"
#include "support/kit/fixed_box.h"
#include "support/kit/host_module.h"
#include "support/kit/record_list.h"

namespace qx {
namespace {

struct CharServiceBinding {
  int uses = 1;
  ModuleRef module = 0;
  decltype(HostServices::LoadDriver) host_key = nullptr;
  CharServiceBinding* next = nullptr;
};

RecordList<CharServiceBinding> bindings;
CharServiceTable table;  // Valid while there is a binding.

CharServiceBinding* BindingOf(const HostServices& host) {
  return bindings.Find([&](const auto& binding) { return binding.host_key == host.LoadDriver; });
}

template <typename Entry, typename... Arguments>
CharStatus Call(Entry* entry, Arguments... arguments) {
  return bindings.empty() ? CHS_NOT_BOUND : entry(arguments...);
}

}  // namespace

int16_t LmbBindCharService(const HostServices& host) {
  if (CharServiceBinding* binding = BindingOf(host)) {
    ++binding->uses;
    return RC_OK;
  }
  auto binding = FixedBox<CharServiceBinding>::TryMake(host, {.host_key = host.LoadDriver});
  if (!binding) return RC_SERVICE_MISSING;
  HostModule module = HostModule::Load(host, "CHARSVC");
  const auto* entries = module.entry<const CharServiceTable*>();
  if (entries == nullptr) return RC_SERVICE_MISSING;

  if (bindings.empty()) table = *entries;
  binding->module = module.Release();
  bindings.PushFront(binding.Release());
  return RC_OK;
}

int16_t LmbReleaseCharService(const HostServices& host) {
  CharServiceBinding* binding = BindingOf(host);
  if (binding == nullptr) return RC_COMMUNICATION;
  if (binding->uses > 1) {
    --binding->uses;
    return RC_OK;
  }
  if (host.UnloadDriver(binding->module) != 0) return RC_COMMUNICATION;
  bindings.Remove(binding);
  FixedBox<CharServiceBinding>::Free(host, binding);
  return RC_OK;
}

CharStatus LmbContextConstruct(const HostServices* host, CharContext** context) {
  return Call(table.TXCMBCONTEXTCONSTRUCT, host, context);
}

CharStatus LmbContextDestroy(CharContext** context) {
  return Call(table.TXCMBCONTEXTDESTROY, context);
}

CharStatus LmbConstruct(CharContext* context, uint16_t code_page, uint16_t group, uint16_t option,
                        uint16_t flags, TranslatorHandle** translator) {
  return Call(table.TXCMBCONSTRUCT, context, code_page, group, option, flags, translator);
}

CharStatus LmbDestroy(TranslatorHandle** translator) {
  return Call(table.TXCMBDESTROY, translator);
}

CharStatus LmbTransLmbcsToNative(TranslatorHandle* translator, const char* source,
                                 uint16_t capacity, char* destination, uint16_t* length,
                                 uint16_t* substituted) {
  return Call(table.TXCMBTRANSLMBCSTONATIVE, translator, source, capacity, destination, length,
              substituted);
}

CharStatus LmbTransNativeToLmbcs(TranslatorHandle* translator, const char* source,
                                 uint16_t source_length, uint16_t size, char* destination,
                                 uint16_t* length) {
  return Call(table.TXCMBTRANSNATIVETOLMBCS, translator, source, source_length, size, destination,
              length);
}

CharStatus LmbCountChars(TranslatorHandle* translator, const char* text, uint16_t size,
                         uint16_t* count) {
  return Call(table.TXCMBCOUNTCHARS, translator, text, size, count);
}

CharStatus LmbGetCodePage(TranslatorHandle* translator, uint16_t* code_page) {
  return Call(table.TXCMBGETCODEPAGE, translator, code_page);
}

CharStatus LmbGetGroup(TranslatorHandle* translator, uint16_t* group) {
  return Call(table.TXCMBGETGROUP, translator, group);
}

CharStatus LmbBrowseConstruct(CharContext* context, BrowseRecord** browse) {
  return Call(table.TXCMBBROWSECONSTRUCT, context, browse);
}

CharStatus LmbBrowseCodePage(BrowseRecord* browse, uint16_t* code_page, const char** description,
                             uint16_t* length) {
  return Call(table.TXCMBBROWSECODEPAGE, browse, code_page, description, length);
}

CharStatus LmbBrowseDestroy(BrowseRecord** browse) {
  return Call(table.TXCMBBROWSEDESTROY, browse);
}

}  // namespace qx
