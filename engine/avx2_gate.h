// The gate of the AVX2 loops: built where the compiler can target AVX2
// per function (x86-64, GCC or Clang), run only where the processor that
// runs the program has it; elsewhere the SSE2 or byte loops serve.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PELMOR_AVX2_LOOPS 1

inline bool ProcessorHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif
