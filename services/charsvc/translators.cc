/*
 * Finds, shares and frees translators. A request looks first in the cache, one list for the
 * records of all hosts, and on a miss asks the LMBCLS module and then the code page's own driver.
 * A record starts with a count of 1, each hit adds one, and the release that brings it to 0 frees
 * what the record holds and the record itself. A host's LMBCLS records use the same loaded module,
 * which the last of them unloads.
 */
#include "services/charsvc/translators.h"

#include <cstddef>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "services/charsvc/configuration.h"
#include "support/kit/fixed_box.h"
#include "support/kit/host_memory.h"
#include "support/kit/host_module.h"
#include "support/kit/record_list.h"

namespace qx::charsvc {
namespace {

using OwnedRecord = FixedBox<TranslatorRecord>;

// Stands in front of the data of an LMBCLS translator.
struct alignas(std::max_align_t) DataPrefix {
  // Of the whole block, prefix included. FreeData starts from the data pointer and needs this size
  // to give the block back.
  size_t block_size;
};

RecordList<TranslatorRecord> cache;

TranslatorRecord* FindCached(const TranslatorKey& key, const HostServices& host) {
  // The address of UnloadDriver tells hosts apart. A record whose count stands at 65535 is passed
  // over, because one more use would wrap it to 0; the request then goes on to build a second
  // record for the same key.
  return cache.Find([&](const TranslatorRecord& record) {
    return record.code_page == key.code_page && record.group == key.group &&
           record.mode == key.mode && record.option == key.option &&
           record.owner == host.UnloadDriver &&
           record.reference_count < std::numeric_limits<uint16_t>::max();
  });
}

// All of a host's LMBCLS translators share one load of the module.
const TranslatorRecord* FindLmbclsUser(const HostServices& host) {
  return cache.Find([&](const TranslatorRecord& record) {
    return record.kind == TRANSLATOR_FROM_LMBCLS && record.owner == host.UnloadDriver;
  });
}

OwnedRecord MakeRecord(const TranslatorKey& key, uint16_t kind, const HostServices& host) {
  return OwnedRecord::TryMake(host, {.code_page = key.code_page,
                                     .group = key.group,
                                     .mode = key.mode,
                                     .option = key.option,
                                     .reference_count = 1,
                                     .kind = kind,
                                     .owner = host.UnloadDriver});
}

TranslatorRecord* AddToCache(OwnedRecord record) {
  TranslatorRecord* listed = record.Release();
  cache.PushFront(listed);
  return listed;
}

template <typename Functions>
bool CanTranslate(const Functions& functions) {
  return functions.ToNative != nullptr && functions.ToLmbcs != nullptr &&
         functions.Count != nullptr;
}

const TranslatorOps* OperationsOf(const HostModule& module) {
  auto* entry = module.entry<TranslatorOpsEntryFn*>();
  const TranslatorOps* ops = entry != nullptr ? entry() : nullptr;
  const bool is_complete = ops != nullptr && ops->GetData != nullptr &&
                           ops->ReleaseData != nullptr && CanTranslate(*ops);
  return is_complete ? ops : nullptr;
}

// Called twice per translator: with a null buffer to learn the size, then to fill the block. Only
// an answer of 1 is success. The module takes the option before the mode, unlike TranslatorKey.
bool GetData(const TranslatorOps& ops, const TranslatorKey& key, void* buffer, uint16_t& size) {
  uint16_t reserved = 0;
  return ops.GetData(key.code_page, key.group, key.option, key.mode, buffer, &size, &reserved) == 1;
}

void* MakeData(const TranslatorOps& ops, const TranslatorKey& key, uint16_t size,
               const HostServices& host) {
  FixedBlock block = FixedBlock::TryAllocate(host, sizeof(DataPrefix) + size);
  if (!block) return nullptr;
  DataPrefix* prefix = ::new (block.data()) DataPrefix{block.size()};
  if (!GetData(ops, key, prefix + 1, size)) return nullptr;
  return static_cast<DataPrefix*>(block.Release()) + 1;
}

void FreeData(const TranslatorRecord& record, const HostServices& host) {
  record.ops->ReleaseData(record.data);
  DataPrefix* prefix = static_cast<DataPrefix*>(record.data) - 1;
  FixedBlock::Adopt(host, prefix, prefix->block_size).Reset();
}

struct LmbclsAnswer {
  TranslatorRecord* record = nullptr;
  bool declined = false;  // The module does not know the code page, but nothing went wrong.
};

LmbclsAnswer AskLmbcls(const std::string& module_name, const TranslatorKey& key,
                       const HostServices& host) {
  OwnedRecord record = MakeRecord(key, TRANSLATOR_FROM_LMBCLS, host);
  if (!record) return {};
  const TranslatorRecord* user = FindLmbclsUser(host);
  HostModule module = user == nullptr ? HostModule::Load(host, module_name.c_str()) : HostModule();
  const TranslatorOps* ops = user == nullptr ? OperationsOf(module) : user->ops;
  if (ops == nullptr) return {};

  uint16_t size = 0;
  // A failed size query means that the code page is unknown here. If the module is borrowed from
  // another record, the request is declined at once; one loaded just for this question must first
  // unload, and if it cannot, the whole lookup fails.
  if (!GetData(*ops, key, nullptr, size)) return {.declined = !module || module.Reset()};
  record->data = MakeData(*ops, key, size, host);
  if (record->data == nullptr) return {};

  record->ToNative = ops->ToNative;
  record->ToLmbcs = ops->ToLmbcs;
  record->Count = ops->Count;
  record->ops = ops;
  // From here the record answers for the module; until now a failure left it with the local owner.
  record->module = user == nullptr ? module.Release() : user->module;
  return {AddToCache(std::move(record))};
}

TranslatorRecord* AskDriver(const std::string& module_name, const TranslatorKey& key,
                            const HostServices& host) {
  OwnedRecord made = MakeRecord(key, TRANSLATOR_FROM_DRIVER, host);
  if (!made) return nullptr;
  HostModule module = HostModule::Load(host, module_name.c_str());
  auto* entry = module.entry<CodePageEntryFn*>();
  if (entry == nullptr) return nullptr;

  // Listed before the driver runs, since the cleanup below goes through ChsReleaseTranslator,
  // which accepts only cached records. There the count drops from 1 to 0 and the module is
  // unloaded.
  TranslatorRecord* record = AddToCache(std::move(made));
  record->module = module.Release();
  // The driver's functions get the record itself as their data.
  record->data = record;
  if (entry(record) != 0 && CanTranslate(*record)) return record;
  ChsReleaseTranslator(record, host);
  return nullptr;
}

}  // namespace

TranslatorRecord* ChsFindTranslator(const TranslatorKey& key, const HostServices& host) {
  if (TranslatorRecord* record = FindCached(key, host)) {
    ++record->reference_count;
    return record;
  }
  const services::OwnedIni ini = OpenConfiguration(host);
  if (!ini) return nullptr;
  if (const std::optional<std::string> module = ReadLmbclsModule(*ini, host)) {
    const LmbclsAnswer answer = AskLmbcls(*module, key, host);
    // A record or a real failure ends the search here; only a declined request goes on to the
    // driver.
    if (!answer.declined) return answer.record;
  }
  if (!FindCodePageSection(*ini, host)) return nullptr;
  const std::optional<std::string> module = ReadDriverModule(*ini, host, key.code_page);
  return module ? AskDriver(*module, key, host) : nullptr;
}

bool ChsReleaseTranslator(TranslatorRecord* record, const HostServices& host) {
  if (!cache.Contains(record)) return false;
  if (--record->reference_count > 0) return true;

  // Removed before FindLmbclsUser runs below, or the record would find itself and keep the module
  // loaded.
  cache.Remove(record);
  const bool from_lmbcls = record->kind == TRANSLATOR_FROM_LMBCLS;
  // ReleaseData is the module's code, so this must come before the unload.
  if (from_lmbcls) FreeData(*record, host);
  const bool module_is_shared = from_lmbcls && FindLmbclsUser(host) != nullptr;
  const bool unloaded = module_is_shared || host.UnloadDriver(record->module) == 0;
  // Free stands on the left so that the record is freed even if the unload failed.
  return OwnedRecord::Free(host, record) && unloaded;
}

}  // namespace qx::charsvc
