// IHitSink: where the scanner reports what it finds in one file.
//
// The scanner (CKeyMatcher) is a function of bytes: it reads blocks through
// IBlockReader (engine/find_matcher.h) and reports every hit here. The
// result store, the command line's printer or a test recorder implements
// the calls. Every call that adds or commits answers "go on" (true) or
// "stop the run" (false, e.g. the list is full); the scanner then ends the
// file at once and its ScanFile returns 0.
//
// Order of calls for one file:
//   single-string mode:  AddPathFile(visible) before the first hit, then
//                        AddLine(visible) for each hit;
//   expression mode:     CommitPending(false) (drop leftovers), then
//                        AddPathFile(pending) before the first pending line
//                        (or before CommitPending(true) of a file kept
//                        without lines), AddLine(pending) per keyword hit,
//                        DropLastPending() to withdraw the last pending
//                        line, and CommitPending(keep) when the expression
//                        is decided for the file.
// PumpMessages() is called before every block read and at every full match
// of a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// How an entry goes into the store.
enum class HitEntryMode {
    kVisible,  // final: shown and counted at once
    kPending,  // kept aside until CommitPending
};

// Most bytes of its line a hit line carries and a line entry keeps.
inline constexpr std::size_t kLineTextMax = 128;

// One hit and the line it is on.
struct HitLine {
    int64_t offset = 0;       // file offset of the hit's first byte
    uint32_t lineNumber = 0;  // 1-based line of that byte
    // The line's first bytes, from its start: at most kLineTextMax, never
    // holding the line feed. It may end with a carriage return, hold other
    // control bytes, or be cut inside a double-byte character; the store
    // trims and cleans it. Valid only during the AddLine call.
    //
    // When the hit starts more than 96 bytes into its line, the start of
    // the line would not show it: the text then starts at a character
    // start at most 32 bytes before the hit (at most 126 bytes), and
    // `elided` tells the store to show it after an ellipsis.
    std::string_view text;
    bool elided = false;
    // Bytes of the hit from `offset` (its last byte is offset + length - 1).
    int32_t length = 0;
};

class IHitSink {
public:
    virtual ~IHitSink() = default;

    // Lets the user interface run. True when the user asked to stop.
    virtual bool PumpMessages() = 0;

    // Adds the path entry of the current directory (when it is not listed
    // yet) and the file entry of the current file.
    virtual bool AddPathFile(HitEntryMode mode) = 0;

    // Adds a line entry for a hit of the current file. Several hits on one
    // line are reported one by one; the store keeps the first.
    virtual bool AddLine(const HitLine& line, HitEntryMode mode) = 0;

    // Withdraws the last pending entry (a line whose hit did not count).
    virtual void DropLastPending() = 0;

    // keep true: the pending entries become final; false: they are
    // discarded. Returns false when the store refused (the run stops).
    virtual bool CommitPending(bool keep) = 0;
};
