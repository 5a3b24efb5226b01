// The search for two probe bytes at a fixed distance, the first filter of
// the rare-byte path: 64 text positions at a time where the processor has
// AVX2 (chosen when the program runs), else sixteen where SSE2 is
// available, else one.
#pragma once

#include <cstddef>

// Tests one text byte: (byte | fold) == want.
struct ByteProbe {
    unsigned char want = 0;
    unsigned char fold = 0;  // 0x20 for a letter under ignore case, else 0
    bool Accepts(unsigned char b) const { return static_cast<unsigned char>(b | fold) == want; }
};

// The first position p in [from, last) where `first` accepts data[p] and
// `second` accepts data[p + gap]; -1 when there is none. A place whose
// second byte would stand before data (p + gap < 0) needs the first probe
// only. data[p + gap] must be readable for every p + gap >= 0 below last.
std::ptrdiff_t FindBytePair(const unsigned char* data, std::ptrdiff_t from, std::ptrdiff_t last, ByteProbe first,
                            ByteProbe second, std::ptrdiff_t gap);
