// The real-mode routines of the system services driver. They work on a simulated first megabyte and
// run no x86 code. service_keys.h tells how to obtain them.
#pragma once

#include "quarrix/base.h"

// The segment in the high word and the offset in the low one; 0 for none.
typedef uint32_t RealAddress;

// The real-mode call structure of DPMI 0.9.
typedef struct RealRegisters {
  uint8_t bytes[50];
} RealRegisters;

typedef void RealCallbackFn(RealRegisters* registers);

// Gives the address of `*block` if that lies in low memory. Otherwise allocates up to 65,535 bytes
// there and points `*block` at them.
typedef RealAddress SvcDosAllocFn(void** block, uint32_t size, uint32_t unused);
// 0 when freed.
typedef int16_t SvcDosFreeFn(void* block);

// The offset of a pointer in low memory; 0 for any other.
typedef uint32_t SvcLinearAddressFn(const void* pointer);

// A pointer to `size` bytes (0: 64 KB) of low memory, or null if they are not all there. Segment 0
// stands for the interrupt vector numbered `offset`, and no vector is set.
typedef void* SvcRealMapSegmentFn(uint16_t segment, uint16_t offset, uint16_t size);
typedef void SvcRealFreeSelectorFn(void* pointer);

// There are eight callbacks.
typedef RealAddress SvcRealAllocCallbackFn(RealCallbackFn* handler);
typedef void SvcRealFreeCallbackFn(RealAddress callback);

// Runs the handler of the callback at that address and answers 0. Anything else answers -1.
typedef int16_t SvcRealCallFn(uint16_t segment, uint16_t offset, RealRegisters* registers,
                              const void* stack_parameters, uint16_t stack_size);

// Installs `*vector` and returns the one before.
typedef uintptr_t SvcSetPmVectorFn(uint16_t interrupt, const uintptr_t* vector);

// The high word is the resulting lock count less 1. The low word is 0, or -1 when no lock is left.
typedef uint32_t SvcPageLockFn(const void* block);
typedef uint32_t SvcPageUnlockFn(const void* block);

// Reserved. Opening clears both results and answers -1; closing answers 0.
typedef int16_t SvcRealOpenFn(uintptr_t subject, uintptr_t* first, uintptr_t* second);
typedef int16_t SvcRealCloseFn(uintptr_t subject);
typedef void SvcRealNopFn(void);
