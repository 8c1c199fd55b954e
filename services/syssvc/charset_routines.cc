// Character-set modules, loaded on behalf of requesters and shared among them.

#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ascii.h"
#include "services/common/ini_reader.h"
#include "services/syssvc/routines.h"
#include "support/kit/fixed_box.h"
#include "support/kit/record_list.h"

namespace qx::syssvc {
namespace {

constexpr size_t kValueSize = 74;

// The records themselves are the list's elements, so one must be taken out before its memory is
// freed.
RecordList<CharsetModule> loaded;

// An entry is "number,anything,module"; one that begins with no digit has the number 0.
bool IsEntryFor(std::string_view entry, uint16_t number) {
  uint16_t listed = 0;
  const std::errc error = std::from_chars(entry.data(), entry.data() + entry.size(), listed).ec;
  // A failed parse leaves `listed` at 0. Without the test for overflow, an entry that begins with
  // 70000 would therefore pass for number 0.
  return error != std::errc::result_out_of_range && listed == number;
}

// "850,x, MOD" gives "MOD". Only the first two commas separate fields, and an entry with fewer
// gives nothing.
std::optional<std::string> ModuleOfEntry(std::string_view entry) {
  constexpr int kFieldsBeforeModule = 2;
  for (int field = 0; field < kFieldsBeforeModule; ++field) {
    const size_t comma = entry.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    entry.remove_prefix(comma + 1);
  }
  return std::string(Trim(entry));
}

std::optional<std::string> FindModuleName(IniObject& ini, uint16_t number) {
  std::array<char, kValueSize> buffer{};
  for (uint16_t flags = INI_FIRST_VALUE;; flags = INI_NEXT_VALUE) {
    const auto [result, length] = services::IniRead(ini, {"charset", flags, buffer}, HostPath());
    if (result != 0) return std::nullopt;
    const std::string_view entry(buffer.data(), length);
    // The first entry with the number decides, even if it names no module; later ones are not
    // tried.
    if (IsEntryFor(entry, number)) return ModuleOfEntry(entry);
  }
}

CharsetModule* FindLoaded(const CharsetModule& wanted) {
  return loaded.Find([&](const CharsetModule& record) {
    // A record whose count has reached 65535 no longer matches, so the count cannot wrap to 0
    // while requesters remain. The next request for that key loads a further record.
    return record.number == wanted.number && record.second_word == wanted.second_word &&
           record.third_word == wanted.third_word && record.fourth_word == wanted.fourth_word &&
           record.reference_count < std::numeric_limits<uint16_t>::max();
  });
}

// Only a record that its module accepts is listed.
CharsetModule* Load(IniObject& ini, const CharsetModule& wanted, const HostServices& host) {
  const std::optional<std::string> name = FindModuleName(ini, wanted.number);
  if (!name) return nullptr;
  auto record = FixedBox<CharsetModule>::TryMake(host, wanted);
  uintptr_t entry = 0;
  if (!record || SvcLoadModule(name->c_str(), &record->module, &entry) != 0) return nullptr;

  // The module's entry function sees the record with its key, module and a count of 1 already
  // filled in. From here on a refusal has to unload the module as well.
  if (entry == 0 || reinterpret_cast<CharsetEntryFn*>(entry)(&*record) == 0) {
    host.UnloadDriver(record->module);
    return nullptr;
  }
  loaded.PushFront(&*record);
  return record.Release();
}

}  // namespace

CharsetModule* SvcCharsetLoad(IniObject* ini, uint16_t number, uint16_t second_word,
                              uint16_t third_word, uint16_t fourth_word) {
  // The initializers follow the order in which the fields are declared, as C++ demands, so the
  // fourth word stands before the third.
  const CharsetModule wanted{.number = number,
                             .second_word = second_word,
                             .fourth_word = fourth_word,
                             .third_word = third_word,
                             .reference_count = 1};
  // Looking here first lets a request for a loaded key succeed without an ini object or a host.
  if (CharsetModule* record = FindLoaded(wanted)) {
    ++record->reference_count;
    return record;
  }
  if (CurrentHost() == nullptr || ini == nullptr) return nullptr;
  return Guard([&] { return Load(*ini, wanted, *CurrentHost()); }, nullptr, nullptr);
}

int16_t SvcCharsetRelease(CharsetModule* record) {
  // The pointer is looked up before its fields are read, so one that is not listed just yields 0.
  if (!loaded.Contains(record)) return 0;
  // The count is already 0 if an earlier release could not unload the module. It must not wrap
  // then, and the unloading is tried again.
  if (record->reference_count > 0) --record->reference_count;
  if (record->reference_count > 0) return 1;

  // A module that stays loaded keeps its record, which the next load of its key takes up again.
  const HostServices& host = *CurrentHost();
  if (host.UnloadDriver(record->module) != 0) return 0;
  loaded.Remove(record);
  return host.FreeFixed(record, sizeof(CharsetModule));
}

}  // namespace qx::syssvc
