// The memory manager and the module loader that a host lends to drivers, service drivers and
// controllers.
#pragma once

#include "quarrix/base.h"

// Values of `HostServices.memory_mode`.
QX_CONSTANTS(uint16_t,
             MEMORY_MODE_FIXED = 0x8000,   // A `HostRef` is the block's address.
             MEMORY_MODE_HANDLE = 0x4000,  // A `HostRef` is opaque until it is locked.
             MEMORY_MODE_FOREIGN = 0x2000  // A scheme that no driver accepts.
);

// The oldest `HostServices.memory_version` that drivers accept. They also accept 0, "not stated".
QX_CONSTANTS(int16_t, MEMORY_VERSION_OLDEST = 4);

// A loaded module, as `LoadDriver` names it.
typedef uintptr_t ModuleRef;

QX_BEGIN_RECORDS

// The entries take no context, so modules tell hosts apart by the address of `LoadDriver`. The
// record must outlive every driver instance that was opened with it.
typedef struct HostServices {
  uint16_t reserved_head;
  uint16_t host_word;    // The host's own; the system services driver hands it on.
  uint16_t lmbcs_group;  // The group of LMBCS bytes from 0x80 up that have no group byte.
  uint16_t reserved_word;
  int16_t memory_version;
  uint16_t memory_mode;      // MEMORY_MODE_*
  HostRef null_ref;          // The null value: no block, and the result of a failed `Alloc`.
  uint32_t max_allocation;   // The largest single block, in bytes.
  const char* product_name;  // Drivers choose limits by it, such as the width of long texts.
  void* reserved_pointer;
  const char* path;  // The DOS path of a file whose directory service drivers search first.

  // Blocks are aligned for any type and are not zeroed. `kind`, 0 to 3, is a hint that the host may
  // ignore. A locked address stays valid until the block is freed, as drivers never unlock. `Free`
  // takes the size that was asked for and answers nonzero on success.
  HostRef (*Alloc)(uint32_t size, int16_t kind);
  int16_t (*Free)(HostRef block, uint32_t size);
  void* (*Lock)(HostRef block, int16_t kind);
  void (*Unlock)(HostRef block, int16_t kind);

  // Blocks that are named by their address in either mode. `AllocFixed` answers null on failure,
  // `FreeFixed` 1 on success.
  void* (*AllocFixed)(uint32_t size);
  int16_t (*FreeFixed)(void* block, uint32_t size);

  // Both answer 0 on success. `entry` receives the result of the module's INIT_DRIVER.
  int16_t (*LoadDriver)(const char* name, ModuleRef* module, uintptr_t* entry);
  int16_t (*UnloadDriver)(ModuleRef module);

  void (*HostEntry)(void);  // The host's own; the system services driver hands it on.
} HostServices;

QX_END_RECORDS
