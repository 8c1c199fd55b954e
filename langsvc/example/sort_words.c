/* Sorts lines of Windows text as a locale would, and prints each beside its capitals.
 *
 * Usage: sort_words COUNTRY LANGUAGE < WORDS
 */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "quarrix/langsvc.h"

enum { kMaxWords = 1000, kWordSize = 128 };

/* Static because qsort hands Collate the two words and nothing else. */
static InfoRecord locale;
static char words[kMaxWords][kWordSize];

static void Check(TxsStatus status) {
  if (status == TXS_OK) return;
  fprintf(stderr, "sort_words: LANGSVC status %04X\n", status);
  exit(EXIT_FAILURE);
}

/* Each step feeds the next: the header call gives the sizes for the work list, TXS_SETUP_INFO
   prepares the locale with both, and the loop loads the entry that the locale names for each
   class, if it names one. The work list and the headers are released only after the last load. */
static void SetUpLocale(const char* country, const char* language) {
  uint16_t entry_size = 0;
  uint16_t entry_count = 0;
  uint16_t flags = 0;
  const TableDirectory* directory = CLSGETTABLEHEADERS(&entry_size, &entry_count);
  const T3Table** work_list = calloc(entry_count + 1, sizeof(*work_list));
  Check(TXS_SETUP_INFO(&locale, CHARSET_LMBCS, 1, "?", country, language, CHARSET_LMBCS,
                       CHARSET_ANSI, directory, work_list, entry_size, entry_count, &flags));
  for (TableClass table_class = 1; table_class <= TABLE_CLASS_COUNT; ++table_class) {
    const T3Table* entry = NULL;
    Check(TXS_GET_INFO_TABLE(&locale, table_class, &entry));
    if (entry) Check(CLSLOADTABLE(entry, table_class, &locale, 0));
  }
  free(work_list);
  CLSFREETABLEHEADERS();
}

static char* Translate(const char* text, InfoHandle from, InfoHandle to, char output[kWordSize]) {
  /* The output parameter is a pointer despite its brackets, so sizeof would not give the size of
     the buffer. */
  uint16_t size = kWordSize;
  Check(TXS_XLATE_STRING(text, TXS_TERMINATED, from, output, &size, XLATE_TERMINATE, to, NULL));
  return output;
}

static int Collate(const void* a, const void* b) {
  int16_t order = 0;
  Check(TXS_STRCMP_COLLATED(a, TXS_TERMINATED, b, TXS_TERMINATED, &order, COLLATE_IGNORE_CASE,
                            &locale));
  return order;
}

static void Print(const char* word, InfoHandle ansi) {
  char capitals[kWordSize];
  char text[kWordSize];
  uint16_t size = kWordSize;
  Check(TXS_STRING_FORCE(word, TXS_TERMINATED, capitals, &size, FORCE_UPPER, &locale));
  /* Both translations share one buffer, so the first has to be printed before the second
     overwrites it. */
  printf("%-12s", Translate(word, &locale, ansi, text));
  puts(Translate(capitals, &locale, ansi, text));
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: sort_words COUNTRY LANGUAGE < WORDS\n", stderr);
    return EXIT_FAILURE;
  }
  Check(CLSINIT());
  SetUpLocale(argv[1], argv[2]);
  InfoHandle ansi = CLSGETPINFO(CLS_INFO_ANSI);

  size_t count = 0;
  /* fgets takes at most 127 bytes at a time here, so the rest of a longer line is read as further
     words. */
  for (char line[kWordSize]; fgets(line, sizeof(line), stdin); ++count) {
    /* Has to come before the store, since the 1001st line would land at words[1000], past the last
       row. */
    if (count == kMaxWords) Check(TXS_ERR_TRUNCATED);
    line[strcspn(line, "\r\n")] = '\0';
    Translate(line, ansi, &locale, words[count]);
  }
  qsort(words, count, kWordSize, Collate);
  for (size_t i = 0; i < count; ++i) Print(words[i], ansi);
  CLSEXIT();
  return EXIT_SUCCESS;
}
