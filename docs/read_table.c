// A whole host: prints a Paradox table of the current directory. Usage: read_table BIN_DIR TABLE
#include <ctype.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include "quarrix/driver.h"

// Prints the text of the failed call and makes the calling function return 1, the value of the
// comma expression. Whatever is open by then is left to the end of the process.
#define CHECK(call) \
  if ((call) != RC_OK) return fputs(#call " failed\n", stderr), 1

// Must be set before the first Load, which builds its paths from it.
static const char* bin_dir;

static void* AllocFixed(uint32_t size) { return malloc(size); }
static int16_t FreeFixed(void* block, uint32_t size) { return free(block), 1; }
// In this host a HostRef is simply the block's address, so Lock only has to cast it, and Free can
// share FreeFixed.
static HostRef Alloc(uint32_t size, int16_t kind) { return (HostRef)malloc(size); }
static int16_t Free(HostRef block, uint32_t size) { return FreeFixed((void*)block, size); }
static void* Lock(HostRef block, int16_t kind) { return (void*)block; }
static int16_t Unload(ModuleRef module) { return dlclose((void*)module); }

// Maps a module name to a library in bin_dir: "PDXDRV" becomes "pdxdrv.so". The name is cut at a
// dot or after 15 characters, which leaves the last byte of `file` as its terminator. What
// INIT_DRIVER returns is handed back as the entry, and main uses it as the table of driver
// operations.
static int16_t Load(const char* name, ModuleRef* module, uintptr_t* entry) {
  char file[16] = "", path[4096];
  for (size_t i = 0; name[i] && name[i] != '.' && i < 15; ++i) file[i] = tolower(name[i]);
  snprintf(path, sizeof path, "%s/%s.so", bin_dir, file);
  void* library = dlopen(path, RTLD_NOW);
  if (!library) return RC_LOAD_FAILED;
  *module = (ModuleRef)library;
  *entry = ((uintptr_t(*)(void))dlsym(library, "INIT_DRIVER"))();
  return RC_OK;
}

// A column without a value prints nothing, but main still writes its separator, so later columns
// keep their places. Dates are printed as their bare number.
static void Print(const ColumnDescriptor* column) {
  if (column->status != COLUMN_PRESENT) return;
  if (column->delivered_type == VARYING_LMBCS) fputs((char*)column->value.buffer.ref, stdout);
  if (column->delivered_type == SHORT_INTEGER) printf("%d", column->value.short_integer);
  if (column->delivered_type == DOUBLE || column->delivered_type == BPDATE) {
    printf("%g", column->value.real);
  }
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  bin_dir = argv[1];
  HostServices host = {.lmbcs_group = 1,
                       .memory_mode = MEMORY_MODE_FIXED,
                       .product_name = "",
                       .Alloc = Alloc,
                       .Free = Free,
                       .Lock = Lock,
                       .AllocFixed = AllocFixed,
                       .FreeFixed = FreeFixed,
                       .LoadDriver = Load,
                       .UnloadDriver = Unload};
  ModuleRef module;
  uintptr_t slots;
  CHECK(Load("PDXDRV", &module, &slots));
  DriverObject driver = {(const DriverOpTable*)slots, &host};
  DatabaseObject db = {.driver = &driver};
  CHECK(driver.ops->OPEN_DRIVER(&driver, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0));
  CHECK(driver.ops->OPEN_DATABASE(&db, NULL, ".", NULL, NULL, 0, NULL));

  // The address of a local serves as a HostRef here, since Lock returns it unchanged. Fields not
  // named in the initializer are zero.
  TableRef table = {.name = (HostRef)argv[2]};
  QueryDescription all_columns = {.tables = (HostRef)&table, .table_count = 1};
  HostRef query;
  ColumnSet result;
  CHECK(db.ops->OPEN_QUERY(&db, &all_columns, 0, 0, 0, &query, 0, 0, NULL, NULL, NULL));
  // FETCH_ROW is given this same set, and Print reads the values from its descriptors, so it is
  // released only after the last row.
  CHECK(db.ops->DESCRIBE_COLUMNS(&db, query, 0, 0, &result, 0, NULL));
  CHECK(db.ops->OPEN_CURSOR(&db, query, 0, NULL));
  int16_t fetched;
  // Any result but RC_OK ends the loop; the last one is kept to tell the end of the table from a
  // failure.
  while ((fetched = db.ops->FETCH_ROW(&db, query, &result, DIRECTION_NEXT, 0, 0)) == RC_OK) {
    for (int i = 0; i < result.count; ++i) {
      Print((const ColumnDescriptor*)result.descriptors + i);
      putchar(i + 1 < result.count ? '\t' : '\n');
    }
  }
  // Closed in the reverse order of opening. The library goes last, since the operations called
  // here are its code.
  CHECK(db.ops->CLOSE_CURSOR(&db, query));
  CHECK(db.ops->RELEASE_COLUMNS(&db, query, &result));
  CHECK(db.ops->CLOSE_QUERY(&db, query));
  CHECK(driver.ops->CLOSE_DATABASE(&db));
  CHECK(driver.ops->CLOSE_DRIVER(&driver));
  // Unload stands on the left of || so that it runs however the fetching ended. The exit status is
  // 0 only if it returned 0 and the rows ran out normally.
  return Unload(module) != 0 || fetched != RC_END_OF_DATA;
}
