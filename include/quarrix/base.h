// What every interface header stands on. The headers are plain C (C11), so that a host in any
// language can bind to them.
#pragma once

#include <stdint.h>

// Declares a list of `NAME = value` constants. C gets enumerators. C++ gets values of the type
// that the records and entries use, so that the two mix without conversions.
#ifdef __cplusplus
#define QX_CONSTANTS(type, ...) inline constexpr type __VA_ARGS__
#else
#define QX_CONSTANTS(type, ...) enum { __VA_ARGS__ }
#endif

// Marks a small function that is defined in a header. C++ can use it in constant expressions.
#ifdef __cplusplus
#define QX_INLINE constexpr
#else
#define QX_INLINE static inline
#endif

// Bracket the records that cross a module boundary. With 32-bit pointers their fields lie on word
// boundaries; with wider ones they keep their order and take their natural alignment.
#if UINTPTR_MAX == 0xFFFFFFFF
#define QX_BEGIN_RECORDS _Pragma("pack(push, 2)")
#define QX_END_RECORDS _Pragma("pack(pop)")
#else
#define QX_BEGIN_RECORDS
#define QX_END_RECORDS
#endif

// Marks a function that a module exports under its own name. All others are hidden.
#ifdef __cplusplus
#define QX_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define QX_EXPORT __attribute__((visibility("default")))
#endif

// Names a block of host memory. Only `HostServices.Lock` turns it into an address, and "no block"
// is `HostServices.null_ref`, which need not be 0.
typedef uintptr_t HostRef;
