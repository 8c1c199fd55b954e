// The Paradox table engine: everything that a caller does with tables. docs/paradox-engine.md is
// its guide, docs/paradox-files.md describes the files.
//
// A `path` is a table's DOS path without extension. Records are passed in their stored form (see
// codecs.h), in buffers of at least the table's record size, and are numbered from 1 in table
// order, as fields are. An operation on a null or closed handle answers PXE_BAD_HANDLE.
//
// The engine's state is that of the module, and there are no threads. Call PxSetStatusFrame
// (memory.h) before anything else.

#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "paradox/engine/memory.h"
#include "paradox/engine/result.h"
#include "platform/bytes.h"

namespace qx::paradox {

struct PxTableHandle;  // An open .DB file.
struct PxIndexHandle;  // An open keyed table: its .PX file, and the PxTableHandle that it owns.

// ---- Creating tables ---------------------------------------------------------------------------

enum PxSortOrder : int16_t { kPxSortAscii, kPxSortIntl, kPxSortNordan, kPxSortSwedfin };

// The sort order that new tables get. Any other number stands for ascii.
inline int16_t PxSortSelector = kPxSortAscii;

struct PxFieldSpec {
  std::string_view name;  // 1 to 25 characters.
  std::string_view type;  // A1 to A255, D, S, $ or N; in the 4.0 layout M, B, F, O or G, 1 to 240.
};

// Version codes. All but kPxVersion40 give the 3.5 layout.
constexpr int kPxVersionDefault = 0;
constexpr int kPxVersion35 = 2;
constexpr int kPxVersion40 = 3;

// Both replace an existing table, and do so before they look at the fields. A failure from then on
// leaves no table. Only a key count below 0 or above the field count is refused first; with no key
// the index refuses, PXE_BAD_ARGUMENT.
PxResultCode PxCreateHeapTable(std::string_view path, std::span<const PxFieldSpec> fields,
                               int version_code);
PxResultCode PxCreateKeyedTable(std::string_view path, std::span<const PxFieldSpec> fields,
                                int key_count, int version_code);

// ---- Tables that are not open ------------------------------------------------------------------

// Gives "path.extension". PXE_BAD_NAME if the path has an extension or over 132 characters.
PxResultCode PxMakeFileName(std::string_view path, std::string_view extension,
                            std::string& file_name);

constexpr int kPxTableWriteProtected = 1;
constexpr int kPxTableProtected = 2;
constexpr int kPxTableHeap = 4;
constexpr int kPxTableKeyed = 8;

// The kPxTable flags, or a code.
int PxGetTableFlags(std::string_view path);

// The PxSortOrder of a .DB or .PX file, or a code: PXE_NO_POSITION for an unknown one.
int PxReadSortOrder(std::string_view file_name);

// These two hold a full lock while they work, and leave it held if the caller had it already.
PxResultCode PxSetWriteProtect(std::string_view path, bool on);
PxResultCode PxDropPrimaryIndex(std::string_view path);  // Makes it a heap table.

// ---- Passwords ---------------------------------------------------------------------------------
// A password has 1 to 15 characters.

// The password with which tables are opened from now on. Null means none.
PxResultCode PxSetPassword(const char* password);

// The path may also have its extension. The table is replaced in one step or not at all.
// Protecting twice is PXE_BAD_PASSWORD; a wrong password on unprotecting is PXE_BAD_INDEX.
PxResultCode PxProtectTable(std::string_view path, const char* password);
PxResultCode PxUnprotectTable(std::string_view path, const char* password);

// ---- Opening and closing -----------------------------------------------------------------------

// Mode bits.
constexpr int kPxExclusive = 0x00;
constexpr int kPxShared = 0x01;  // Needs PxInitEngine, unless it is combined with kPxReadOnly.
constexpr int kPxReadOnly = 0x40;
constexpr int kPxAnyType = 0x80;  // Lets PxOpenHeapTable open a keyed table, for reading.

// Why the last operation that returns a handle returned null.
inline PxResultCode PxLastOpenCode = PXE_OK;

// Where the last failed open of a table's .DB file stopped, in the order of the steps: 16601 the
// mode, 16602 the file, 16605 its head, 16603 the header's size, 16606 the password, 16608 the kind
// of file, 16607 the type expected, 16609 the field descriptors, 16612 the field names after them,
// 16604 memory for the handle and its fields, 16610 the fields, 16613 a field's name, 16614 memory
// for the block buffers. A failed close of a keyed table sets it to the step of its first failure:
// 16615 writing the changes, 16616 closing the .PX file, 16617 closing the .DB file, 16618 the lock
// file. Nothing else changes it.
inline int16_t PxLastLocation = 0;

// Index buffers that hold the whole index of about a million short records.
constexpr int kPxAmpleIndexBuffers = 400;

// The buffers are cached blocks: at least 3 are used for data and 4 for the index. A file that
// cannot be written is opened for reading, and changes then answer PXE_WRITE_PROTECTED.
PxTableHandle* PxOpenHeapTable(std::string_view path, int mode, int data_buffers);
PxIndexHandle* PxOpenKeyedTable(std::string_view path, int mode, int data_buffers,
                                int index_buffers);
PxTableHandle* PxGetDataTable(PxIndexHandle* index);

// The changes to an exclusive table are on disk when its close answers PXE_OK. The handle is freed
// even if writing or closing fails.
PxResultCode PxCloseHeapTable(PxTableHandle* table);
PxResultCode PxCloseKeyedTable(PxIndexHandle* index);

// Ends a use of a keyed table as PxCloseKeyedTable does, with the same writes and the same result,
// but may keep the handle for PxTakeUpKeyedTable: `kept` tells whether it did. Only an exclusive
// table without password and memo file whose changes reached the disk is kept. Its files stay open
// without their share modes, so to other users and handles the table is closed.
PxResultCode PxSetAsideKeyedTable(PxIndexHandle* index, bool& kept);

// Claims the share modes of a kept table again. PXE_OK only if both files are still there under
// their names, may be written and begin as this handle left them; their blocks are then read
// afresh, so that what the handle holds is what a new open would read. Otherwise the caller closes
// it.
PxResultCode PxTakeUpKeyedTable(PxIndexHandle* index);

// ---- The shape of an open table ----------------------------------------------------------------

// Each of these gives the number, or a code.
int PxGetRecordSize(const PxTableHandle* table);
int PxGetFieldCount(const PxTableHandle* table);
int PxGetKeyFieldCount(const PxIndexHandle* index);

// As PxReadSortOrder.
int PxGetSortOrder(const PxTableHandle* table);

// False for a table that is write-protected or was opened for reading, and for a bad handle.
bool PxIsWritable(const PxTableHandle* table);

// Empty for a bad handle. Valid, like a field's name, until the table is closed.
std::string_view PxGetTablePath(const PxTableHandle* table);

struct PxFieldInfo {
  std::string_view name;
  uint16_t offset = 0;  // In the record, which holds the whole field.
  uint16_t size = 0;    // Always the one that the type needs.
  char type = 0;        // One of A D S $ N M B F O G.
};

// For a field of unknown type it gives the name and the offset, and PXE_CORRUPT.
PxResultCode PxGetFieldInfo(const PxTableHandle* table, int field_number, PxFieldInfo& info);

PxResultCode PxGetRecordCount(PxTableHandle* table, int32_t& count);

// ---- Records -----------------------------------------------------------------------------------
// A change that is refused, or finds the disk full, changes nothing. A change to a shared table is
// on disk when it answers PXE_OK. Other users' locks show as PXE_TABLE_LOCKED, PXE_WRITE_LOCKED and
// PXE_RECORD_LOCKED.

PxResultCode PxReadHeapRecord(PxTableHandle* table, int32_t number, ByteSpan record);
PxResultCode PxAppendHeapRecord(PxTableHandle* table, ByteView record);
PxResultCode PxUpdateHeapRecord(PxTableHandle* table, int32_t number, ByteView record);
PxResultCode PxDeleteHeapRecord(PxTableHandle* table, int32_t number);

// The number of the record that the last successful keyed operation read or changed.
inline int32_t PxLastRecordNumber = 0;

// A keyed table has a cursor. After a change, its own or another user's, the next record is the
// one with the first key greater than the key that the cursor was last on.
PxResultCode PxRewindKeyedTable(PxIndexHandle* index);
// PXE_AT_END after the last record, until the next rewind.
PxResultCode PxNextKeyedRecord(PxIndexHandle* index, ByteSpan record);
// Does what a rewind and `number` steps do, in logarithmic time.
PxResultCode PxReadKeyedRecord(PxIndexHandle* index, int32_t number, ByteSpan record);

// The key fields of `record` say which record is meant. The cursor moves to that key.
PxResultCode PxInsertKeyedRecord(PxIndexHandle* index, ByteView record);
PxResultCode PxUpdateKeyedRecord(PxIndexHandle* index, ByteView record);
PxResultCode PxDeleteKeyedRecord(PxIndexHandle* index, ByteView record);

// ---- Memo and BLOB fields ----------------------------------------------------------------------

PxResultCode PxGetBlobLength(const PxTableHandle* table, int field_number, ByteView record,
                             uint32_t& length);

// Fills `destination` with the value's bytes from `start` on, which must lie within the value, and
// sets `count` to how many there were. PXE_WRONG_MODE for a keyed table that is open shared.
PxResultCode PxReadBlob(PxTableHandle* table, int field_number, ByteView record, uint32_t start,
                        ByteSpan destination, uint32_t& count);

// ---- Sharing between users ---------------------------------------------------------------------

// Registers this module as a user in the PARADOX.NET of `network_directory`. The name is cut to 15
// characters; the directory may have 78.
PxResultCode PxInitEngine(std::string_view user_name, std::string_view network_directory);
PxResultCode PxExitEngine();

// How long an operation waits for a lock file or for PARADOX.NET while another user has it.
inline std::chrono::milliseconds PxWaitLimit = std::chrono::seconds(5);

// Actions.
constexpr int kPxLock = 1;
constexpr int kPxUnlock = 2;

// Kinds of lock, by what they deny other users.
constexpr int kPxFullLock = 1;          // Everything.
constexpr int kPxPreventFullLock = 2;   // A full lock.
constexpr int kPxWriteLock = 4;         // Changes, and kinds 1 and 8.
constexpr int kPxPreventWriteLock = 8;  // Kinds 1 and 4.
constexpr int kPxRecordLock = 16;       // Kinds 1 and 4. Only other programs take these.

// Locks or unlocks one file of a table, named with its extension. A positive answer is the kind of
// another user's lock that stands in the way (12 for kinds 4 and 8 together); `holder`, unless it
// is null, then has that user's name. Locks are not counted: asking twice is PXE_NOT_STARTED, and
// releasing one that is not held PXE_NOT_FOUND.
int PxLockFile(std::string_view file_name, int action, int kind, std::string* holder);

}  // namespace qx::paradox
