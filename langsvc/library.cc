// The library's only state: the predefined records, and the directory copy that it hands out.

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>

#include "langsvc/encoding.h"
#include "langsvc/info_record.h"
#include "langsvc/resources.h"
#include "langsvc/table.h"
#include "platform/ascii.h"

namespace qx::langsvc {
namespace {

// A handle below this is a number, not an address.
constexpr uintptr_t kLowestAddress = 0x10000;

// Reads the same as 16-bit units, for callers who turn a copy of a record into a Unicode one.
constexpr char kUnknownText[] = {'?', 0, 0, 0};

// Successful CLSINIT calls not yet matched by CLSEXIT. While it is 0, numbered handles do not
// resolve and CLSGETPINFO gives null.
size_t users = 0;
std::array<InfoRecord, CLS_INFO_COUNT> predefined;
std::unique_ptr<unsigned char[]> directory_copy;

// The compiled-in table with a name such as "#07", or null.
const T3Table* ClsLoadResource(std::string_view name) {
  // For "#07" the mark is dropped, the rest reads as 7, and the table is element 6, since names
  // count from 1 and the array from 0.
  if (!name.starts_with(directory::kResourceNumberMark)) return nullptr;
  const std::optional<size_t> number = TextToNumber<size_t>(name.substr(1));
  if (!number || *number < 1 || *number > directory::kTableCount) return nullptr;
  return AsTable(kTableResources[*number - 1]);
}

TxsStatus SetUpLmbcsRecord(InfoRecord& record) {
  std::array<const T3Table*, directory::kTableCount + 1> work_list;
  uint16_t flags = 0;
  const TxsStatus setup =
      TXS_SETUP_INFO(&record, CHARSET_LMBCS, kGroupCp850, kUnknownText, "US", "en", CHARSET_LMBCS,
                     CHARSET_ANSI, reinterpret_cast<const TableDirectory*>(kDirectoryResource),
                     work_list.data(), directory::kEntrySize, directory::kTableCount, &flags);
  // A class that setup reports as missing fails the whole initialization, even when the call
  // itself succeeded.
  if (setup != TXS_OK || (flags & SETUP_CLASS_MISSING)) return CLS_INIT_FAILED;

  // After setup the slots hold directory entries, which name a table but are not the table itself.
  // Each one is replaced by the compiled-in table that it names; classes without an entry stay
  // null.
  for (TableClass table_class = 1; table_class <= TABLE_CLASS_COUNT; ++table_class) {
    const T3Table* entry = TableOf(record, table_class);
    if (!entry) continue;
    // The record is passed by address, which Resolve accepts at any time. A numbered handle would
    // fail here, because users is still 0 during the first CLSINIT.
    const TxsStatus status = CLSLOADTABLE(entry, table_class, &record, 0);
    if (status != TXS_OK) return status;
  }
  return TXS_OK;
}

// Works on local records and assigns the shared array last, so a failure halfway leaves the
// predefined records as they were. The ANSI records start as copies of the finished LMBCS one and
// thus share its tables.
TxsStatus SetUpPredefinedRecords() {
  InfoRecord lmbcs{};
  if (const TxsStatus status = SetUpLmbcsRecord(lmbcs); status != TXS_OK) return status;
  InfoRecord ansi = lmbcs;
  ansi.charset = CHARSET_ANSI;
  ansi.group = 0;
  predefined = {lmbcs, ansi, ansi};
  return TXS_OK;
}

}  // namespace

// A handle is either a small number or the address of a caller's own record. Number 1 means
// element 0 of the predefined array, so handles are one higher than the numbers that CLSGETPINFO
// takes. An address is checked for alignment alone, and must point to a live record.
InfoRecord* Resolve(InfoHandle handle) {
  const auto value = reinterpret_cast<uintptr_t>(handle);
  if (value >= kLowestAddress) return value % alignof(InfoRecord) == 0 ? handle : nullptr;
  if (users == 0 || value < 1 || value > predefined.size()) return nullptr;
  return &predefined[value - 1];
}

extern "C" {

TxsStatus CLSINIT() {
  if (users == 0) {
    if (const TxsStatus status = SetUpPredefinedRecords(); status != TXS_OK) return status;
  }
  // Counted after setup has succeeded, so a failed CLSINIT needs no matching CLSEXIT and the next
  // call tries the setup again.
  ++users;
  return TXS_OK;
}

void CLSEXIT() {
  // A surplus call does not wrap the count below 0. The last user's exit also frees the directory
  // copy, which ends the life of pointers from CLSGETTABLEHEADERS.
  if (users > 0) --users;
  if (users == 0) CLSFREETABLEHEADERS();
}

TableDirectory* CLSGETTABLEHEADERS(uint16_t* entry_size, uint16_t* entry_count) {
  if (!entry_size || !entry_count) return nullptr;
  if (!directory_copy) {
    directory_copy.reset(new (std::nothrow) unsigned char[directory::kPaddedSize]);
    if (!directory_copy) return nullptr;
  }
  // The buffer is allocated once but filled on every call. A second caller gets the same address,
  // and edits made through the first pointer are overwritten.
  std::ranges::copy(kDirectoryResource, directory_copy.get());
  *entry_size = directory::kEntrySize;
  *entry_count = directory::kTableCount;
  return reinterpret_cast<TableDirectory*>(directory_copy.get());
}

void CLSFREETABLEHEADERS() { directory_copy.reset(); }

InfoRecord* CLSGETPINFO(uint16_t number) {
  if (users == 0 || number >= predefined.size()) return nullptr;
  // Asking for a scratch record resets it from its base record, so changes made through an earlier
  // pointer to it are lost.
  if (number == CLS_INFO_LMBCS_SCRATCH) predefined[number] = predefined[CLS_INFO_LMBCS];
  if (number == CLS_INFO_ANSI_SCRATCH) predefined[number] = predefined[CLS_INFO_ANSI];
  return &predefined[number];
}

TxsStatus CLSLOADTABLE(const T3Table* entry, TableClass table_class, InfoHandle handle,
                       uint16_t /*reserved*/) {
  if (!entry) return TXS_ERR_BAD_ARGUMENT;
  // The entry is used just for its resource name; the class comes from the caller and is checked
  // by the setter at the end.
  const T3Table* table = ClsLoadResource(TableHeader(entry).Text(directory::kResourceName));
  if (!table) return TXS_TABLE_NOT_FOUND;
  return TXS_SET_INFO_TABLE(handle, table_class, table);
}

TxsStatus TXS_REVISION(uint16_t* revision) {
  if (!revision) return TXS_ERR_BAD_ARGUMENT;
  *revision = kRevision;
  return TXS_OK;
}

}  // extern "C"
}  // namespace qx::langsvc
