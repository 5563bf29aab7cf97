// SPDX-License-Identifier: 0BSD
// config: the facts about the system, the processor and the compiler that
// the code depends on, each decided once here from the compiler's own macros.
// Nothing outside the platform layer tests those macros; the rest of the tree
// tests these. A port to a new system or processor adds its lines here, its
// calls in a file beside platform.hpp, a toolchain file and a preset.
//
// Every fact is a macro that is always defined, 1 or 0 (test it with #if,
// never #ifdef), or a macro that names something the fact decides.
#pragma once

// ---- System ----

#if defined(_WIN32)
#define PLATFORM_WINDOWS 1
#define PLATFORM_POSIX 0
#elif defined(__unix__) || defined(__unix) || defined(__APPLE__)
#define PLATFORM_WINDOWS 0
#define PLATFORM_POSIX 1
#else
#error "platform: a system that is neither Windows nor POSIX"
#endif

// ---- Processor ----

// Which one, for the few places whose code differs by processor (the tests'
// own machine code, what the symbolizer can tell on x86-64 only).
#if defined(__x86_64__) || defined(_M_X64)
#define PLATFORM_X86_64 1
#else
#define PLATFORM_X86_64 0
#endif
#if defined(__i386__) || defined(_M_IX86)
#define PLATFORM_I386 1
#else
#define PLATFORM_I386 0
#endif
#if defined(__aarch64__) || defined(_M_ARM64)
#define PLATFORM_AARCH64 1
#else
#define PLATFORM_AARCH64 0
#endif
#if defined(__s390x__)
#define PLATFORM_S390X 1
#else
#define PLATFORM_S390X 0
#endif

// Where a fault's program counter and stack pointer are among the registers
// the system saved: PLATFORM_FAULT_PC(m) and PLATFORM_FAULT_SP(m) of the
// machine context m (a Linux ucontext_t's uc_mcontext); on Windows the
// CONTEXT record's members PLATFORM_CONTEXT_PC and PLATFORM_CONTEXT_SP.
#if PLATFORM_X86_64
#define PLATFORM_FAULT_PC(m) ((m).gregs[REG_RIP])
#define PLATFORM_FAULT_SP(m) ((m).gregs[REG_RSP])
#define PLATFORM_CONTEXT_PC Rip
#define PLATFORM_CONTEXT_SP Rsp
#elif PLATFORM_I386
#define PLATFORM_FAULT_PC(m) ((m).gregs[REG_EIP])
#define PLATFORM_FAULT_SP(m) ((m).gregs[REG_ESP])
#define PLATFORM_CONTEXT_PC Eip
#define PLATFORM_CONTEXT_SP Esp
#elif PLATFORM_AARCH64
#define PLATFORM_FAULT_PC(m) ((m).pc)
#define PLATFORM_FAULT_SP(m) ((m).sp)
#define PLATFORM_CONTEXT_PC Pc
#define PLATFORM_CONTEXT_SP Sp
#elif PLATFORM_S390X
#define PLATFORM_FAULT_PC(m) ((m).psw.addr)
#define PLATFORM_FAULT_SP(m) ((m).gregs[15])
#else
#error "platform: no program counter and stack pointer for this processor"
#endif

// ---- Byte order ----

// 1 where the most significant byte of a word comes first in memory.
#if defined(__BYTE_ORDER__) && defined(__ORDER_BIG_ENDIAN__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
#define PLATFORM_BIG_ENDIAN 1
#elif defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define PLATFORM_BIG_ENDIAN 0
#elif defined(_MSC_VER)  // every processor Windows runs on
#define PLATFORM_BIG_ENDIAN 0
#else
#error "platform: unknown byte order"
#endif

// ---- Compiler ----

// GCC's extensions, which clang has too: the built-in functions
// (__builtin_ctzll, __builtin_*_overflow, ...), attributes in the gnu::
// namespace, statement expressions, vector types and inline assembly.
#if defined(__GNUC__)
#define PLATFORM_GNU_BUILTINS 1
#else
#define PLATFORM_GNU_BUILTINS 0
#endif

// clang: GCC's extensions, but attributes and optimisations of its own
// (conrt's stop and procedure attributes differ by it).
#if defined(__clang__)
#define PLATFORM_CLANG 1
#else
#define PLATFORM_CLANG 0
#endif

// Each extension the code uses, by one name, with what stands for it under
// a compiler without them (MSVC's own form, or nothing where the code is
// right without it). docs/building.md says what such a build lacks.
//   PLATFORM_ALWAYS_INLINE   a function inlined wherever it is called
//   PLATFORM_NOINLINE        a function never inlined (kept out of its callers' code)
//   PLATFORM_UNLIKELY(c)     the condition c, seldom true (the code for it placed apart)
//   PLATFORM_TRAP()          ends the process at once by an invalid instruction
//   PLATFORM_RETURN_ADDRESS() the return address of the function it stands in
//   PLATFORM_PREFETCH(p)     starts loading the memory at p into the cache
//   PLATFORM_VECTOR(T, n)    n bytes of T values worked on at once (no form elsewhere)
#if PLATFORM_GNU_BUILTINS
#define PLATFORM_ALWAYS_INLINE [[gnu::always_inline]] inline
#define PLATFORM_NOINLINE [[gnu::noinline]]
#define PLATFORM_UNLIKELY(c) __builtin_expect(static_cast<bool>(c), 0)
#define PLATFORM_TRAP() __builtin_trap()
#define PLATFORM_RETURN_ADDRESS() __builtin_return_address(0)
#define PLATFORM_PREFETCH(p) __builtin_prefetch(p)
#define PLATFORM_VECTOR(T, n) T __attribute__((vector_size(n)))
#elif defined(_MSC_VER)
#include <intrin.h>
#define PLATFORM_ALWAYS_INLINE __forceinline
#define PLATFORM_NOINLINE __declspec(noinline)
#define PLATFORM_UNLIKELY(c) static_cast<bool>(c)
#define PLATFORM_TRAP() __fastfail(7)  // FAST_FAIL_FATAL_APP_EXIT
#define PLATFORM_RETURN_ADDRESS() _ReturnAddress()
#define PLATFORM_PREFETCH(p) static_cast<void>(p)
#else
#error "platform: a compiler with neither GCC's extensions nor MSVC's"
#endif

// ---- The program's image ----

// The stack walk ends with main's return into the start-up code, wherever
// that code lies: in a library of its own (a dynamic link), or in the
// program's image (a static link, and Windows always). So it looks for no
// end of the image: it tells main's frame by the function's first
// instruction, found by main's linker name, PLATFORM_MAIN_NAME (with the
// system's prefix for C names: "_" on 32-bit Windows). Offsets count from the
// image's lowest address, with or without position-independent code.
#define PLATFORM_STRING_(text) #text
#define PLATFORM_C_NAME_(prefix, name) PLATFORM_STRING_(prefix) name
#if defined(__USER_LABEL_PREFIX__)
#define PLATFORM_MAIN_NAME PLATFORM_C_NAME_(__USER_LABEL_PREFIX__, "main")
#else
#define PLATFORM_MAIN_NAME "main"
#endif

// How the stack is walked: through the DWARF unwind tables, by the compiler's
// own unwinder (_Unwind_Backtrace), on every POSIX system and on 32-bit
// Windows, which has no unwind tables of the system's own; through those
// tables (RtlVirtualUnwind) on 64-bit Windows.
#if PLATFORM_POSIX || PLATFORM_I386
#define PLATFORM_DWARF_WALK 1
#else
#define PLATFORM_DWARF_WALK 0
#endif
