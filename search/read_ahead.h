// CReadAhead: the walk and the reading of the next files on a thread of
// their own, so that the search thread only scans; and, when the search
// thread has nothing to scan, it reads ahead too, so that both cores do
// the kernel's work of opening and reading.
//
// The reading thread runs the directory walk (CFindWalk) and puts its steps
// into a ring of a few slots, in walk order. A file step also needs its
// file opened and its first block (the whole file when it is small) read
// into the slot's block, an array as large as the scan buffer's; the scan
// buffer swaps arrays with it (IBlockReader::TakeFirstBlock), so nothing
// is copied. Those reads are claimed in walk order, one slot at a time, by
// whichever thread is free: the reading thread when the ring is full (the
// walk is cheaper than the reading, so it runs ahead first) and at the
// walk's end, the search thread whenever the slot it needs next is not
// ready. The search thread takes
// the slots strictly in walk order and does everything else: it searches,
// logs, counts and shows, exactly as it does with the steps of a walk of
// its own, so the results, their order and the log are those of a search
// on one thread, whoever read which file.
//
//   reading thread:  walk -> step -> slot (published) --+
//                                                       |   claimed in order,
//   either thread:   [open, read first block] <---------+   by either thread
//                            |
//   search thread:   scan <- TakeFirstBlock <- Next() <- ring (16 slots)
//                    Release() hands the slot (and an array) back
//
// The reading thread touches neither the result store nor the user
// interface. Memory stays bounded: at most kSlots blocks exist at once.
// Without a scanner each thread opens files through a folder handle of its
// own; threads that scan share one handle per folder (CSharedFolder), opened
// by the first of them that opens a file there. A handle serves the files
// of one listing only. A file changed after its block was read
// is searched as it was read; the rest of a large file is read by the
// search thread from the same open file. Stop() ends the reading thread at
// its next step (and a read of at most one block), whatever it was
// waiting for.
//
// With a scanner (SetScanner) the claimed work is the whole file: the
// thread that claims a slot opens the file, scans it with its own scan
// buffer and records its hits in the slot (search/hit_record.h); worker
// threads beside the reading thread claim slots too, so that as many
// threads are busy as were asked for, the reading and the search thread
// counted. The search thread scans too whenever the slot it needs next is
// not ready, asking the user interface's pump at every block and hit as a
// search on one thread does, and hands the recorded hits on in walk order.
// A worker with nothing to scan lists folders for the walk
// (search/parallel_walk.h), whose steps still reach the ring in walk order
// from the reading thread. Stop() ends every thread within one block of
// its scan or one folder of its listing.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <vector>

#include "engine/decoding_block_reader.h"
#include "engine/find_matcher.h"
#include "engine/find_matcher_buffer.h"
#include "fileaccess/dfile.h"
#include "search/find_walk.h"
#include "search/folder_opener.h"
#include "search/hit_record.h"
#include "search/parallel_walk.h"
#include "text/japanese_encoding.h"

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
    // With a scanner: the file was scanned whole (and closed); `hits` holds
    // what the scan reported and `scanResult` what ScanFile returned.
    bool scanned = false;
    int scanResult = 0;
    CHitRecord hits;
    // The encoding the file was read in, and its bytes not valid in it.
    text::EJapaneseEncoding encoding = text::EJapaneseEncoding::kCp932;
    std::uint64_t invalidBytes = 0;
};

// What one scanning thread scans with: its matcher, its scan buffer and
// its decoding reader.
struct CAheadScanTools {
    CAheadScanTools(std::unique_ptr<CFindMatcher> m, std::size_t capacity) : matcher(std::move(m)), buffer(capacity) {}
    std::unique_ptr<CFindMatcher> matcher;
    CScanBuffer buffer;
    CDecodingBlockReader decoding;
};

// Scans a file opened ahead, on whichever thread claimed it: it must touch
// nothing but the slot, the buffer and what stays unchanged during the run.
class IAheadScanner {
public:
    virtual ~IAheadScanner() = default;
    // The matcher of one scanning thread; null when none can be had (the
    // thread then leaves the files to the search thread).
    virtual std::unique_ptr<CFindMatcher> MatcherForThread() = 0;
    // `read.file` is open for `step` (a file step); fills read.hits,
    // read.scanResult and the encoding with `tools` (the thread's) and may
    // complete step.entry from the open file, or clears read.tried to leave
    // the file to the search thread. `stopped` answers true once the run
    // stops.
    virtual void ScanAhead(CWalkStep& step, CReadAheadFile& read, CAheadScanTools& tools,
                           const std::function<bool()>& stopped) = 0;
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
        // The file is to be opened and read ahead.
        bool toRead = false;
        // The folder listing the step belongs to (folder steps counted).
        unsigned listing = 0;
        // Nothing is left to do before the search takes the slot.
        std::atomic<bool> ready{false};
        // The bytes of hit records this slot counts in m_recordBytes.
        std::size_t recordBytes = 0;
        // With a scanner: the folder of a file to be read, until it is opened.
        std::shared_ptr<CSharedFolder> folder;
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

    // Files are scanned ahead by `scanner` on `threads` threads: the
    // search thread, the reading thread and threads - 2 workers (none
    // below 3). Before Start.
    void SetScanner(IAheadScanner* scanner, int threads);

    // The walk's set-up, as CFindWalk::Setup.
    void Setup(const CDFindCond& conditions, const CDTokenList& patterns, bool subDirs);
    // Starts the reading thread on the walk of `area`. Throws
    // std::system_error when no thread can be started.
    void Start(const CDString& area);

    // The next slot in walk order. While it is not ready, reads ahead
    // itself, or waits and calls `stopped` every few milliseconds and
    // returns null as soon as it answers true. The slot stays the caller's
    // until Release.
    Slot* Next(const std::function<bool()>& stopped);
    // Gives the slot from Next back (any file still open in it is closed).
    void Release(Slot* slot);

    // Ends the reading thread and waits for it; the slots not taken are
    // dropped. Called by the destructor too.
    void Stop();

    // Files read ahead by each thread so far (for tests and measurements).
    unsigned ReadByReadingThread() const { return m_readByWalk.load(); }
    unsigned ReadBySearchThread() const { return m_readBySearch.load(); }

private:
    // One thread's means of reading ahead.
    struct Reader {
        CFolderOpener opener;
        unsigned listing = ~0u;                  // the listing `opener`'s handle belongs to
        std::unique_ptr<CAheadScanTools> tools;  // with a scanner
        bool noTools = false;                    // none could be made: its files go to the search thread
        // What its scans ask whether the run stopped (null: whether Stop was
        // called).
        const std::function<bool()>* stopped = nullptr;
        // A worker's: lists folders for the walk when there is nothing to
        // scan.
        std::unique_ptr<CParallelWalk::Lister> lister;
    };

    bool TakeStep(CWalkStep& step) override;
    void Run(CDString area);
    // A worker: claims slots until the run stops.
    void Work(Reader& reader);
    // Waits for a free slot, reading ahead meanwhile; null when the search
    // thread stopped.
    Slot* FreeSlot();
    // Next's wait for slot `step`, reading ahead meanwhile.
    Slot* WaitReady(unsigned step, const std::function<bool()>& stopped);
    // Publishes the slot FreeSlot gave.
    void Publish();
    // Claims the oldest published slot not claimed yet and does what it
    // needs (the read of its file) with `reader`; false when every
    // published slot is claimed.
    bool ClaimNext(Reader& reader);
    // Whether the search thread, waiting for slot `step`, claims one.
    bool SearchMayClaim(unsigned step) const;
    // A worker has a published slot to claim and room for its record, or
    // a folder to list.
    bool WorkerHasWork() const;
    // Looks at `done` for a short while; true as soon as it answers true.
    static bool SpinUntil(const std::function<bool()>& done, std::chrono::microseconds time);
    // Wakes a sleeping worker for `claimable` published slots, unless one
    // is spinning for them.
    void WakeWorkerFor(unsigned claimable);
    void ReadFile(Slot& slot, Reader& reader);
    // Opens the slot's file for reading; false with the file's error set.
    bool OpenAhead(Slot& slot, Reader& reader);
    // With a scanner: the open file scanned whole into the slot.
    void ScanFile(Slot& slot, Reader& reader);
    Slot& SlotOf(unsigned step) { return m_slots[step % m_slotCount]; }
    const Slot& SlotOf(unsigned step) const { return m_slots[step % m_slotCount]; }
    bool IsReady(unsigned step) const;

    const std::size_t m_capacity;
    ReadFilter m_filter;
    CParallelWalk m_walk;
    Reader m_walkReader;                      // the reading thread's
    Reader m_searchReader;                    // the search thread's
    unsigned m_listing = 0;                   // the walk's folder steps so far
    std::shared_ptr<CSharedFolder> m_folder;  // of the walk's last file to be read
    std::atomic<unsigned> m_readByWalk{0};
    std::atomic<unsigned> m_readBySearch{0};
    // Bytes of hit records scanned ahead and not yet released: past
    // kRecordBudget only the search thread scans on, so that the records
    // waiting for a slow search thread (the window) stay bounded.
    std::atomic<std::size_t> m_recordBytes{0};
    std::size_t m_keptRecordBytes = 0;  // a released slot's record keeps at most this room
    IAheadScanner* m_scanner = nullptr;
    std::function<bool()> m_stopped;  // what scans ask
    std::vector<std::unique_ptr<Reader>> m_workerReaders;
    std::vector<std::thread> m_workers;
    unsigned m_slotCount = kSlots;
    unsigned m_batch = kSlots / 2;
    std::unique_ptr<Slot[]> m_slots;

    // The ring: slot k % m_slotCount holds step k. The reading thread fills the
    // slot after the last published one and then publishes it; either
    // thread claims published slots in order (m_claimed) and marks them
    // ready; the search thread takes ready slots in order and releases
    // them. The counters and the ready marks are all that passes per step.
    // A thread with nothing to do sleeps on its condition and says so
    // first (m_readerWaiting, m_idleWorkers, m_searchWaiting), so that the
    // thread that changes what it waits for wakes it, and only then: the
    // reading thread waits for room, a worker for a slot to claim, the
    // search thread for its slot or a slot to claim (and its pump).
    std::atomic<unsigned> m_published{0};
    std::atomic<unsigned> m_claimed{0};
    std::atomic<unsigned> m_released{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_readerWaiting{false};
    std::atomic<int> m_idleWorkers{0};      // sleeping
    std::atomic<int> m_spinningWorkers{0};  // looking before they sleep
    std::atomic<bool> m_searchWaiting{false};
    struct WaitPoint {
        std::mutex mutex;
        std::condition_variable condition;
        // Wakes a waiting thread, or all; never between a waiter's test and
        // its wait.
        void Wake(bool all = false);
    };
    WaitPoint m_free;    // the reading thread waits for room
    WaitPoint m_work;    // workers wait for a slot to claim or a folder to list
    WaitPoint m_search;  // the search thread waits in Next
    std::thread m_thread;
};

// The threads a search uses: `wanted` (0: one per processor the caller may
// run on), at most kMaxSearchThreads; 1 searches on the caller's thread
// alone.
constexpr int kMaxSearchThreads = 64;
int SearchThreadCount(int wanted);
