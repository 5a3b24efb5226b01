// CReadAhead: the walk and the reading of the next files on a thread of
// their own, so that the search thread only scans.
//
// The reading thread runs the directory walk (CFindWalk) and puts its steps
// into a ring of a few slots, in walk order. For a file step it also opens
// the file and reads its first block (the whole file when it is small)
// into the slot's block, an array as large as the scan buffer's; the scan
// buffer swaps arrays with it (IBlockReader::TakeFirstBlock), so nothing
// is copied. The search thread takes the slots in the same order and does
// everything else: it searches, logs, counts and shows, exactly as it does
// with the steps of a walk of its own, so the results, their order and
// the log are those of a search on one thread.
//
//   reading thread:  walk -> step -> [open, read first block] -> slot --+
//                                                                       |
//   search thread:   scan <- TakeFirstBlock <- Next() <- ring (8 slots) <+
//                    Release() hands the slot (and an array) back
//
// The reading thread touches neither the result store nor the user
// interface. Memory stays bounded: at most kSlots blocks exist at once.
// A file changed after its block was read is searched as it was read; the
// rest of a large file is read by the search thread from the same open
// file. Stop() ends the reading thread at its next step (and a read of at
// most one block), whatever it was waiting for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "fileaccess/dfile.h"
#include "search/find_walk.h"
#include "search/folder_opener.h"

// What the reading thread did for a file step.
struct CReadAheadFile {
    // The file was opened (or its open failed) ahead; false: the search
    // thread opens it.
    bool tried = false;
    // Open for reading after the first block; or closed, with the open's
    // error (LastError).
    CDFile file;
    // The first block: `count` bytes of an array of the scan buffer's
    // capacity, read with one request of capacity - 1 bytes; -1 when that
    // read failed (readError then tells why).
    std::unique_ptr<unsigned char[]> block;
    std::ptrdiff_t count = 0;
    int readError = 0;
};

class CReadAhead final : private IFindWalkSink {
public:
    static constexpr int kSlots = 16;

    struct Slot {
        CWalkStep step;
        CReadAheadFile read;
        // The walk ended before this slot: `result` is its result.
        bool last = false;
        int result = 0;
    };

    // Decides, on the reading thread, whether a file (its path set) is
    // read ahead (not: an archive that the search will enter). It must
    // touch nothing that the search thread changes.
    using ReadFilter = std::function<bool(const CDFile& file)>;

    // `capacity`: the scan buffer's capacity; 0 reads no file (a search
    // without keyword only lists them).
    CReadAhead(std::size_t capacity, ReadFilter filter);
    ~CReadAhead();
    CReadAhead(const CReadAhead&) = delete;
    CReadAhead& operator=(const CReadAhead&) = delete;

    // The walk's set-up, as CFindWalk::Setup.
    void Setup(const CDFindCond& conditions, const CDTokenList& patterns, bool subDirs);
    // Starts the reading thread on the walk of `area`. Throws
    // std::system_error when no thread can be started.
    void Start(const CDString& area);

    // The next slot in walk order. While none is ready, calls `stopped`
    // every few milliseconds and returns null as soon as it answers true.
    // The slot stays the caller's until Release.
    Slot* Next(const std::function<bool()>& stopped);
    // Gives the slot from Next back (any file still open in it is closed).
    void Release(Slot* slot);

    // Ends the reading thread and waits for it; the slots not taken are
    // dropped. Called by the destructor too.
    void Stop();

private:
    bool TakeStep(CWalkStep& step) override;
    void Run(CDString area);
    // Waits for a free slot; null when the search thread stopped.
    Slot* FreeSlot();
    // Publishes the slot FreeSlot gave; `last` marks the walk's end.
    void Publish(bool last);
    // Wakes a waiting thread (under the mutex, so the wake-up cannot fall
    // between its test and its wait).
    void Wake(std::condition_variable& condition);
    void ReadFile(CReadAheadFile& read);

    const std::size_t m_capacity;
    ReadFilter m_filter;
    CFindWalk m_walk;
    CFolderOpener m_opener;  // the reading thread's own folder handle
    Slot m_slots[kSlots];

    // The ring: slot k % kSlots holds step k. The reading thread fills the
    // slot after the last published one and then publishes it; the search
    // thread takes slots up to the last published and releases them. The
    // two counters are all that passes per step; the mutex and the
    // conditions serve only a thread that waits, once per batch.
    std::atomic<unsigned> m_published{0};
    std::atomic<unsigned> m_released{0};
    std::atomic<bool> m_ended{false};  // the walk's last slot is published
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_searchWaiting{false};
    std::atomic<bool> m_readerWaiting{false};
    std::mutex m_mutex;
    std::condition_variable m_readyCondition;  // the search thread waits for slots
    std::condition_variable m_freeCondition;   // the reading thread waits for room
    std::thread m_thread;
};

// The threads a search uses: `wanted` (0: one per processor core), at most
// two (the search thread and the reading thread); 1 searches on the
// caller's thread alone.
int SearchThreadCount(int wanted);
