// The rare-byte path for strings of character units (kana folding without
// width folding): each unit takes one of a few forms of one fixed byte
// length, so the last byte of its forms stands at a fixed distance from
// the end of a match and is one of a small set (ゾ: 0x5D of ゾ, 0xBC of ぞ).
// Two such sets, of the two units whose bytes are rarest, are tested
// together, 16 text positions at a time where SSE2 is available.
#pragma once

#include <array>
#include <cstddef>

struct KeyPreparedForm;
struct RareBytePlan;

// The bytes one probe accepts.
struct ByteSetProbe {
    std::array<unsigned char, 6> bytes{};
    int count = 0;
    bool Accepts(unsigned char b) const {
        for (int i = 0; i < count; ++i) {
            if (bytes[i] == b) return true;
        }
        return false;
    }
};

// Fills `plan` with two set probes when every unit of `form` is a plain
// character unit of one byte length; false (plan untouched) otherwise.
bool PlanByteSets(const KeyPreparedForm& form, RareBytePlan& plan);

// FindRareCandidate for a plan of set probes.
std::ptrdiff_t FindSetCandidate(const unsigned char* data, std::ptrdiff_t from, std::ptrdiff_t last,
                                const RareBytePlan& plan);
