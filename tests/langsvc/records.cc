/*
 * Builds a ready record in two steps: TXS_SETUP_INFO chooses table headers for a locale, then each
 * chosen table is loaded.
 */
#include "tests/langsvc/records.h"

#include <cstdlib>
#include <vector>

namespace qx::langsvc {

InfoRecord MakeRecord(const Locale& locale) {
  uint16_t entry_size = 0;
  uint16_t entry_count = 0;
  const TableDirectory* directory = CLSGETTABLEHEADERS(&entry_size, &entry_count);
  // One more than the directory has entries, for the null that ends a list of tables.
  std::vector<const T3Table*> work_list(entry_count + 1);
  InfoRecord record{};
  uint16_t flags = 0;
  // The unknown text is padded so that it also serves as Unicode.
  if (TXS_SETUP_INFO(&record, locale.charset, locale.group, "?\0\0", locale.country,
                     locale.language, CHARSET_LMBCS, locale.native, directory, work_list.data(),
                     entry_size, entry_count, &flags) != TXS_OK) {
    // A record that is only half set up must not reach a test.
    std::abort();
  }
  // The entries found here point into the directory, so loading comes before CLSFREETABLEHEADERS.
  for (TableClass table_class = 1; table_class <= TABLE_CLASS_COUNT; ++table_class) {
    const T3Table* entry = nullptr;
    TXS_GET_INFO_TABLE(&record, table_class, &entry);
    if (entry && CLSLOADTABLE(entry, table_class, &record, 0) != TXS_OK) std::abort();
  }
  CLSFREETABLEHEADERS();
  return record;
}

}  // namespace qx::langsvc
