// CStarMemo: what the backward comparison already learnt in the current
// block, so that a wildcard's search does not walk the same bytes again for
// every candidate end.
//
// A comparison is a chain of segments: the units up to an any-string unit,
// then that unit's search for the place, one byte further back each time,
// where the units before it match. Both depend only on the unit and the
// position, never on the candidate end, so they are remembered:
//  - for each (string, any-string unit): intervals [low, high] such that the
//    search starting anywhere in the interval ends where it ended for high,
//    with the same outcome (the intervals are disjoint);
//  - for each string: the last run of ignored bytes the last unit skipped
//    at the start of a comparison, with the comparison's result, which is
//    the result for every end in that run.
// Everything is forgotten when the buffer reads another block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct KeyPreparedForm;
class CScanBuffer;

// Where a segment of the comparison came out.
struct KeySegmentEnd {
    enum Kind : int { kFail, kStar, kDone, kOffStart };
    int kind = kFail;
    // kFail: the byte that failed; kStar: the byte the any-string unit
    // takes next; kDone: the byte before the match; kOffStart: where the
    // comparison needed a byte before the buffer.
    std::ptrdiff_t t = 0;
    int star = -1;  // kStar: the any-string unit
};

class CStarMemo {
public:
    // Forgets everything if `buffer` is not the buffer and block of the
    // last call.
    void Validate(const CScanBuffer& buffer);

    // The search of unit `star` of `form` from `from`: its remembered
    // outcome (true), or false with `floor` set to the highest position
    // below `from` whose outcome is remembered (-2 if none).
    bool FindSearch(const KeyPreparedForm& form, int star, std::ptrdiff_t from, KeySegmentEnd& outcome,
                    std::ptrdiff_t& floor);
    // Remembers that the searches from every position in [low, high] come
    // out as `outcome`. `low` is either the place the search stopped or the
    // top of a remembered interval that this one continues.
    void AddSearch(const KeyPreparedForm& form, int star, std::ptrdiff_t low, std::ptrdiff_t high,
                   const KeySegmentEnd& outcome);

    // The bytes at which the units before unit `star` may make a first step
    // (take the byte, or skip it as ignored); `fresh` is set when the table
    // was just made and must be filled.
    std::array<bool, 256>& FirstBytes(const KeyPreparedForm& form, int star, bool& fresh);

    // The result of a comparison ending in a remembered run of ignored bytes.
    bool FindStart(const KeyPreparedForm& form, std::ptrdiff_t end, KeySegmentEnd& outcome) const;
    void SetStart(const KeyPreparedForm& form, std::ptrdiff_t low, std::ptrdiff_t high, const KeySegmentEnd& outcome);

private:
    struct Interval {
        std::ptrdiff_t low;
        std::ptrdiff_t high;
        KeySegmentEnd outcome;
    };
    struct Searches {
        const KeyPreparedForm* form;
        int star;
        std::vector<Interval> intervals;  // ordered by position
        bool firstBytesMade = false;
        std::array<bool, 256> firstBytes{};
    };
    struct Start {
        const KeyPreparedForm* form;
        Interval run;
    };
    Searches& SearchesOf(const KeyPreparedForm& form, int star);

    const CScanBuffer* m_buffer = nullptr;
    uint64_t m_generation = 0;
    std::vector<Searches> m_searches;
    std::vector<Start> m_starts;
};
