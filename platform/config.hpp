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

// ---- The program's image ----

// How the stack walk tells where the program's own image ends (a dynamic or
// a static link, position-independent or not) is decided here as well.
