#pragma once

// Some system library loaded at start leaves the upper halves of the AVX registers dirty (AVX code
// without a closing vzeroupper). Until cleared, every SSE instruction of the process pays a
// transition penalty: the spring maths of one frame runs about fifteen times slower. Clearing is
// one instruction, so hot paths call this at their start.
inline void clearUpperVectorState()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        asm volatile("vzeroupper" ::: "memory");
#endif
}
