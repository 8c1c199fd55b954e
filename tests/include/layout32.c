// Proves that with 32-bit pointers the interface headers pack to the classic offsets. Nothing runs:
//   gcc -m32 -ffreestanding -fsyntax-only -Iinclude tests/include/layout32.c

#include <stddef.h>

#include "quarrix/char_services.h"
#include "quarrix/char_translators.h"
#include "quarrix/controller.h"
#include "quarrix/driver.h"
#include "quarrix/langsvc.h"
#include "quarrix/module.h"
#include "quarrix/real_mode_services.h"
#include "quarrix/service_keys.h"
#include "quarrix/spelling.h"
#include "quarrix/system_services.h"

// The stringized argument becomes the compiler's message, so a failed check names its record. A
// static assertion at file scope generates no code, so parsing alone is enough to check it.
#define SIZE(record, bytes) _Static_assert(sizeof(record) == (bytes), #record)
// The message holds the field alone, not the record, so the diagnostic's position tells which of
// two equally named fields moved. Dotted paths such as buffer.length work because offsetof accepts
// a nested member.
#define FIELD(record, field, offset) _Static_assert(offsetof(record, field) == (offset), #field)
// Converts a slot number to a byte offset at four bytes a pointer: slot 14 must lie at byte 56.
// Offsets count from the start of the whole vector, not from its driver or database part.
#define SLOT(number, entry) FIELD(DriverVector, entry, 4 * (number))

// The precondition of all that follows. With 64-bit pointers this check fails too, and then the
// other failures are mere consequences.
SIZE(void*, 4);

// The last entry lies at 0x40 and takes four bytes, so 0x44 leaves no room for padding at the end.
SIZE(HostServices, 0x44);
FIELD(HostServices, host_word, 0x02);
FIELD(HostServices, lmbcs_group, 0x04);
FIELD(HostServices, memory_version, 0x08);
FIELD(HostServices, memory_mode, 0x0A);
FIELD(HostServices, null_ref, 0x0C);
FIELD(HostServices, max_allocation, 0x10);
FIELD(HostServices, product_name, 0x14);
FIELD(HostServices, path, 0x1C);
// From here nine entries follow each other four bytes apart, up to HostEntry at 0x40. Each is
// pinned by name, so swapping two of them is caught although the size would not change.
FIELD(HostServices, Alloc, 0x20);
FIELD(HostServices, Free, 0x24);
FIELD(HostServices, Lock, 0x28);
FIELD(HostServices, Unlock, 0x2C);
FIELD(HostServices, AllocFixed, 0x30);
FIELD(HostServices, FreeFixed, 0x34);
FIELD(HostServices, LoadDriver, 0x38);
FIELD(HostServices, UnloadDriver, 0x3C);
FIELD(HostServices, HostEntry, 0x40);

// The three object records share one shape: a link at 4 and the block at 8. A field added to one
// breaks that likeness as well as its size.
SIZE(HostObject, 12);
FIELD(HostObject, parent, 4);
FIELD(HostObject, block, 8);

SIZE(DriverObject, 12);
FIELD(DriverObject, host, 4);
FIELD(DriverObject, block, 8);

SIZE(DatabaseObject, 12);
FIELD(DatabaseObject, driver, 4);
FIELD(DatabaseObject, block, 8);

SIZE(VersionPair, 4);
FIELD(VersionPair, minor, 2);

// The views overlay the same eight bytes. Mind that buffer has its length at 0 and its size at 2,
// while packed has them the other way round, so reading through the wrong view swaps the two.
SIZE(ValueData, 8);
FIELD(ValueData, buffer.length, 0);
FIELD(ValueData, buffer.size, 2);
FIELD(ValueData, buffer.ref, 4);
FIELD(ValueData, packed.size, 0);
FIELD(ValueData, packed.length, 2);
FIELD(ValueData, packed.ref, 4);
FIELD(ValueData, op.code, 0);
FIELD(ValueData, op.operands, 2);

// A size is a multiple of its type's alignment, so ten bytes rule out four-byte alignment. Packing
// that lets the record align to four would pad it to twelve and move the elements of an array.
SIZE(ValueRecord, 10);
FIELD(ValueRecord, type, 8);
FIELD(ValueRecord, is_null, 9);

// Type and is_null sit at 8 and 9 just as in ValueRecord, and kind begins at 10, where that record
// ends.
SIZE(ConditionNode, 12);
FIELD(ConditionNode, type, 8);
FIELD(ConditionNode, is_null, 9);
FIELD(ConditionNode, kind, 10);

SIZE(QueryDescription, 32);
FIELD(QueryDescription, items, 4);
FIELD(QueryDescription, where, 8);
FIELD(QueryDescription, having, 12);
FIELD(QueryDescription, select_list, 16);
FIELD(QueryDescription, group_by, 20);
FIELD(QueryDescription, table_count, 24);
FIELD(QueryDescription, first_table, 26);
FIELD(QueryDescription, item_count, 28);
FIELD(QueryDescription, distinct, 30);

// Fourteen bytes again need an alignment below four: in an array the second element starts at 14
// and its name at 18.
SIZE(TableRef, 14);
FIELD(TableRef, name, 4);
FIELD(TableRef, alias, 8);

SIZE(SelectItem, 8);
FIELD(SelectItem, kind, 2);
FIELD(SelectItem, ref, 4);
// Number and ref share offset 4, so an item holds one or the other and writing one overwrites the
// other.
FIELD(SelectItem, number, 4);

SIZE(ItemList, 2);

SIZE(ColumnSet, 14);
FIELD(ColumnSet, items, 4);
FIELD(ColumnSet, tables, 8);
FIELD(ColumnSet, count, 12);

SIZE(ColumnDescriptor, 16);
FIELD(ColumnDescriptor, status, 8);
FIELD(ColumnDescriptor, index, 10);
FIELD(ColumnDescriptor, width, 12);
FIELD(ColumnDescriptor, native_type, 14);
FIELD(ColumnDescriptor, delivered_type, 15);

SIZE(ColumnDefinition, 22);
FIELD(ColumnDefinition, options, 4);
FIELD(ColumnDefinition, width, 16);
FIELD(ColumnDefinition, scale, 18);
FIELD(ColumnDefinition, type, 20);
FIELD(ColumnDefinition, not_null, 21);

SIZE(CapabilityBitmap, 128);

SIZE(DriverInfo, 24);
FIELD(DriverInfo, name, 4);
FIELD(DriverInfo, version, 8);
FIELD(DriverInfo, charsets, 16);
FIELD(DriverInfo, charset_count, 20);
FIELD(DriverInfo, lmbcs_group, 22);

SIZE(ErrorRecord, 36);
FIELD(ErrorRecord, driver_code, 8);
FIELD(ErrorRecord, message_number, 12);
FIELD(ErrorRecord, message_high, 14);
FIELD(ErrorRecord, row_count, 16);
FIELD(ErrorRecord, position, 20);
FIELD(ErrorRecord, message, 24);
FIELD(ErrorRecord, columns, 28);
FIELD(ErrorRecord, column_index, 32);
FIELD(ErrorRecord, return_code, 34);

SIZE(ListRecord, 16);
FIELD(ListRecord, flags, 2);
FIELD(ListRecord, origin, 4);
FIELD(ListRecord, name, 8);
FIELD(ListRecord, description, 12);

SIZE(CtlErrorRecord, 32);
FIELD(CtlErrorRecord, text_length, 4);
FIELD(CtlErrorRecord, stamp_length, 6);
FIELD(CtlErrorRecord, stamp, 8);
FIELD(CtlErrorRecord, buffer, 12);
FIELD(CtlErrorRecord, buffer_size, 16);
FIELD(CtlErrorRecord, status, 18);
FIELD(CtlErrorRecord, native_number, 20);
FIELD(CtlErrorRecord, capture_kind, 22);
FIELD(CtlErrorRecord, position, 24);
FIELD(CtlErrorRecord, detail, 28);

SIZE(DriverDescriptor, 60);
FIELD(DriverDescriptor, version, 56);

// Slots 0 to 77 make 312 bytes. With the size and each slot checked, an entry can be neither
// added, dropped nor moved unnoticed.
SIZE(DriverVector, 78 * 4);
SLOT(0, driver.RESERVED_0);
SLOT(1, driver.OPEN_DRIVER);
SLOT(2, driver.CLOSE_DRIVER);
SLOT(3, driver.OPEN_DATABASE);
SLOT(4, driver.CLOSE_DATABASE);
SLOT(5, driver.RESERVED_5);
SLOT(6, driver.RESERVED_6);
SLOT(7, driver.BEGIN_DATABASE_LIST);
SLOT(8, driver.NEXT_LIST_ITEM);
SLOT(9, driver.BEGIN_SECOND_LIST);
SLOT(10, driver.END_LIST);
SLOT(11, driver.NEGOTIATE_VERSION);
SLOT(12, driver.GET_DRIVER_INFO);
SLOT(13, driver.GET_LAST_ERROR);
// The database part starts right behind the fourteen driver entries, so an entry added to the
// driver part would shift this one and those after it.
SLOT(14, database.OPEN_CATALOG);
SLOT(15, database.CATALOG_NEXT_TABLE);
SLOT(16, database.CATALOG_NEXT_COLUMN);
SLOT(17, database.GET_CATALOG_ATTRIBUTE);
SLOT(18, database.CLOSE_CATALOG);
SLOT(19, database.ALTER_TABLE);
SLOT(20, database.RENAME_TABLE);
SLOT(21, database.COMMENT_ON_TABLE);
SLOT(22, database.LABEL_ON_TABLE);
SLOT(23, database.COMMENT_ON_COLUMN);
SLOT(24, database.LABEL_ON_COLUMN);
SLOT(25, database.CREATE_INDEX);
SLOT(26, database.CREATE_TABLE);
SLOT(27, database.CREATE_VIEW);
SLOT(28, database.CREATE_SYNONYM);
SLOT(29, database.DROP_INDEX);
SLOT(30, database.DROP_TABLE);
SLOT(31, database.DROP_VIEW);
SLOT(32, database.DROP_SYNONYM);
SLOT(33, database.GRANT_TABLE);
SLOT(34, database.GRANT_DATABASE);
SLOT(35, database.REVOKE_TABLE);
SLOT(36, database.REVOKE_DATABASE);
SLOT(37, database.GET_CAPABILITIES);
SLOT(38, database.GET_TYPE_LIST);
SLOT(39, database.GET_TYPE_NAME);
SLOT(40, database.MAP_TYPE);
SLOT(41, database.SELECT_CHARSET);
SLOT(42, database.OPEN_QUERY);
SLOT(43, database.PREPARE_SQL);
SLOT(44, database.DECLARE_CURSOR);
SLOT(45, database.DESCRIBE_COLUMNS);
SLOT(46, database.SET_COLUMN_TYPES);
SLOT(47, database.OPEN_CURSOR);
SLOT(48, database.FETCH_ROW);
SLOT(49, database.CLOSE_CURSOR);
SLOT(50, database.RELEASE_COLUMNS);
SLOT(51, database.CLOSE_QUERY);
// Eight reserved slots keep DELETE_CURRENT at slot 60, byte 240. They have to stay even though
// they carry no named operation.
SLOT(52, database.RESERVED_52);
SLOT(53, database.RESERVED_53);
SLOT(54, database.RESERVED_54);
SLOT(55, database.RESERVED_55);
SLOT(56, database.RESERVED_56);
SLOT(57, database.RESERVED_57);
SLOT(58, database.RESERVED_58);
SLOT(59, database.RESERVED_59);
SLOT(60, database.DELETE_CURRENT);
SLOT(61, database.DELETE_WHERE);
SLOT(62, database.UPDATE_CURRENT);
SLOT(63, database.UPDATE_WHERE);
SLOT(64, database.INSERT_QUERY);
SLOT(65, database.INSERT_ROW);
SLOT(66, database.LOCK_TABLE);
SLOT(67, database.UNLOCK_TABLE);
SLOT(68, database.COMMIT);
SLOT(69, database.ROLLBACK);
SLOT(70, database.SET_ISOLATION);
SLOT(71, database.DEFINE_STATEMENT);
SLOT(72, database.EXECUTE_STATEMENT);
SLOT(73, database.FREE_STATEMENT);
SLOT(74, database.GET_STATEMENT_TEXT);
SLOT(75, database.BEGIN_TRANSACTION);
SLOT(76, database.EXECUTE_COMMAND);
SLOT(77, database.GET_COMMAND_TEXT);

// For a record with a size check alone, exchanging two fields of equal width goes unnoticed.
SIZE(SystemInfo, 4);
SIZE(RealRegisters, 50);

SIZE(CharsetModule, 36);
FIELD(CharsetModule, third_word, 6);
FIELD(CharsetModule, reference_count, 20);
FIELD(CharsetModule, next, 24);
FIELD(CharsetModule, module, 28);

SIZE(CharServiceTable, 48);
SIZE(TranslatorOps, 20);

SIZE(TranslatorRecord, 44);
FIELD(TranslatorRecord, ToNative, 8);
FIELD(TranslatorRecord, data, 20);
FIELD(TranslatorRecord, reference_count, 24);
FIELD(TranslatorRecord, next, 28);
FIELD(TranslatorRecord, owner, 36);

SIZE(InfoRecord, 84);
FIELD(InfoRecord, user_data, 4);
FIELD(InfoRecord, tables, 12);

// Word begins at the odd offset 165 and engine at 670, which is no multiple of four, so these
// offsets depend on the packing as much as on the order of the fields.
SIZE(IcBuffer, 684);
FIELD(IcBuffer, openStatus, 134);
FIELD(IcBuffer, word, 165);
FIELD(IcBuffer, suggestions, 426);
FIELD(IcBuffer, engine, 670);
