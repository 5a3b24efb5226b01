#include "search/read_ahead.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>
#include <utility>

namespace {

// While its slot is not ready and nothing is left to read, the search
// thread lets the user interface run at this interval.
constexpr std::chrono::milliseconds kPumpInterval{5};

// With a scanner, the ring holds this many slots per scanning thread (at
// most kMaxSlots), so that a file that takes long (or a thread the system
// holds up) does not hold the others up: they scan on while the search
// thread waits for it.
constexpr unsigned kSlotsPerScanner = 256;
constexpr unsigned kMaxSlots = 4096;

// Hit records scanned ahead and waiting for the search thread take at most
// about this many bytes before the other threads wait; a record larger than
// kKeptRecordBytes (or than its share of the budget, in a large ring) gives
// its room back when its slot is released.
constexpr std::size_t kRecordBudget = std::size_t{2} << 20;
constexpr std::size_t kKeptRecordBytes = std::size_t{64} << 10;

// A thread with nothing to do looks again for this long, giving its
// processor away in between, before it sleeps on its condition: most files
// take less time than waking a sleeping thread does, and on a busy machine
// a woken thread may wait for a processor. The search thread, which hands
// every file on, looks longest.
constexpr std::chrono::microseconds kWorkerSpin{100};
constexpr std::chrono::microseconds kSearchSpin{1000};

// A sleeping worker is woken when at least this many published slots wait
// to be claimed.
constexpr unsigned kWakeWorkerSlots = 2;

// The processors the calling thread may run on (a set given with taskset or
// by a container), not every processor of the machine: more threads than
// those only wait for one another.
int UsableProcessors() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof usable, &usable) == 0 && CPU_COUNT(&usable) > 0) {
        return CPU_COUNT(&usable);
    }
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

int SearchThreadCount(int wanted) {
    if (wanted <= 0) {
        wanted = UsableProcessors();
    }
    return std::clamp(wanted, 1, kMaxSearchThreads);
}

CReadAhead::CReadAhead(std::size_t capacity, ReadFilter filter)
    : m_capacity(capacity), m_filter(std::move(filter)), m_walk(*this) {
    // Folders to list keep a worker awake as slots to claim do.
    m_walk.SetFoldersWaiting([this] { WakeWorkerFor(kWakeWorkerSlots); });
}

// The reading thread (the batch the ring frees before it wakes) and the
// ring are sized for the scanning threads. The search thread and the
// reading thread both scan, so `threads` busy threads need threads - 2
// workers beside them.
void CReadAhead::SetScanner(IAheadScanner* scanner, int threads) {
    m_scanner = scanner;
    m_stopped = [this] { return m_stop.load(std::memory_order_relaxed); };
    const unsigned scanners = static_cast<unsigned>(std::max(threads, 2));
    m_slotCount = std::clamp<unsigned>(kSlotsPerScanner * scanners, kSlots, kMaxSlots);
    // The room the records keep stays within the budget, however many slots.
    m_keptRecordBytes = std::min(kKeptRecordBytes, kRecordBudget / m_slotCount);
    m_batch = m_slotCount / 2;
    m_workerReaders.clear();
    for (unsigned i = 2; i < scanners; ++i) {
        m_workerReaders.push_back(std::make_unique<Reader>());
    }
}

CReadAhead::~CReadAhead() { Stop(); }

void CReadAhead::Setup(const CDFindCond& conditions, const CDTokenList& patterns, bool subDirs) {
    m_walk.Setup(conditions, patterns, subDirs);
}

namespace {

// The threads of the walk and the scan take no signal: a stop signal goes
// to the thread that started them, whose handler and waits expect it.
class CSignalsBlocked {
public:
    CSignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &m_saved);
    }
    ~CSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_saved, nullptr); }
    CSignalsBlocked(const CSignalsBlocked&) = delete;
    CSignalsBlocked& operator=(const CSignalsBlocked&) = delete;

private:
    sigset_t m_saved;
};

}  // namespace

void CReadAhead::Start(const CDString& area) {
    m_slots = std::make_unique<Slot[]>(m_slotCount);
    const CSignalsBlocked blocked;  // the new threads inherit the mask
    m_thread = std::thread(&CReadAhead::Run, this, area);
    try {
        for (const std::unique_ptr<Reader>& reader : m_workerReaders) {
            m_workers.emplace_back(&CReadAhead::Work, this, std::ref(*reader));
        }
    } catch (const std::system_error&) {
        // Fewer workers: the threads started share the scans.
    }
}

// A worker: claims steps until the run stops, and sleeps while there is
// nothing to claim.
void CReadAhead::Work(Reader& reader) {
    try {
        reader.lister = m_walk.MakeLister();
    } catch (const std::bad_alloc&) {
        // This worker only scans.
    }
    const auto awake = [this] { return m_stop.load() || WorkerHasWork(); };
    while (!m_stop.load(std::memory_order_relaxed)) {
        // Folders first: their steps are what every thread waits for.
        if ((reader.lister && m_walk.ListAhead(*reader.lister)) || ClaimNext(reader)) {
            continue;
        }
        m_spinningWorkers.fetch_add(1);
        const bool found = SpinUntil(awake, kWorkerSpin);
        m_spinningWorkers.fetch_sub(1);
        if (found) {
            continue;
        }
        std::unique_lock lock(m_work.mutex);
        m_idleWorkers.fetch_add(1);
        m_work.condition.wait(lock, awake);
        m_idleWorkers.fetch_sub(1);
    }
}

bool CReadAhead::SpinUntil(const std::function<bool()>& done, std::chrono::microseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    for (int round = 0;; ++round) {
        if (done()) {
            return true;
        }
        // The clock is read every few rounds only.
        if (round % 16 == 15 && std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::yield();
    }
}

// A sleeping worker is woken for a new slot only when no other one is
// spinning for it; the worker that claims it wakes the next one while
// slots are left, so that the reading thread pays for few wake-ups.
void CReadAhead::WakeWorkerFor(unsigned claimable) {
    if (claimable >= kWakeWorkerSlots && m_spinningWorkers.load() == 0 && m_idleWorkers.load() > 0 &&
        m_recordBytes.load(std::memory_order_relaxed) <= kRecordBudget) {
        m_work.Wake();
    }
}

bool CReadAhead::WorkerHasWork() const {
    return (m_claimed.load() != m_published.load() && m_recordBytes.load() <= kRecordBudget) ||
           m_walk.HasFolderToList();
}

void CReadAhead::Run(CDString area) {
    const int result = m_walk.Walk(area);
    Slot* slot = FreeSlot();
    if (slot == nullptr) {
        return;
    }
    slot->last = true;
    slot->result = result;
    slot->toRead = false;
    slot->read.tried = false;
    Publish();
    while (!m_stop.load(std::memory_order_relaxed) && ClaimNext(m_walkReader)) {
    }
}

bool CReadAhead::TakeStep(CWalkStep& step) {
    Slot* slot = FreeSlot();
    if (slot == nullptr) {
        return false;
    }
    // The strings go round: the walk gets the slot's old ones to fill.
    std::swap(slot->step, step);
    slot->last = false;
    slot->read.tried = false;
    slot->toRead = false;
    const CWalkStep& taken = slot->step;
    if (taken.kind == CWalkStep::Kind::kFolder) {
        ++m_listing;
        m_folder.reset();  // a folder's handle serves the files of one listing
    } else if (taken.kind == CWalkStep::Kind::kFile && m_capacity > 0) {
        slot->read.file.SetPath(taken.path);
        slot->toRead = m_filter(slot->read.file);
        if (slot->toRead && m_scanner != nullptr) {
            m_folder = CSharedFolder::For(std::move(m_folder), taken.path);
            slot->folder = m_folder;
        }
    }
    slot->listing = m_listing;
    Publish();
    return true;
}

// With workers, the search thread scans only the slot it needs next, when
// nobody has taken it: handing the files on in order is what the others
// wait for.
bool CReadAhead::SearchMayClaim(unsigned step) const { return m_workers.empty() || m_claimed.load() == step; }

bool CReadAhead::ClaimNext(Reader& reader) {
    if (&reader != &m_searchReader && m_recordBytes.load(std::memory_order_relaxed) > kRecordBudget) {
        return false;
    }
    unsigned step = m_claimed.load();
    do {
        if (step == m_published.load(std::memory_order_acquire)) {
            return false;
        }
    } while (!m_claimed.compare_exchange_weak(step, step + 1));
    if (&reader != &m_searchReader) {
        WakeWorkerFor(m_published.load() - (step + 1));
    }
    Slot& slot = SlotOf(step);
    if (slot.toRead) {
        ReadFile(slot, reader);
        ++(&reader == &m_searchReader ? m_readBySearch : m_readByWalk);
        slot.recordBytes = slot.read.hits.HeldBytes();
        m_recordBytes.fetch_add(slot.recordBytes, std::memory_order_relaxed);
    }
    slot.ready.store(true);
    if (m_searchWaiting.load() && step == m_released.load(std::memory_order_relaxed)) {
        m_search.Wake();
    }
    return true;
}

// Without memory for the block the file is left to the search thread,
// which opens and reads it as it would without this thread.
void CReadAhead::ReadFile(Slot& slot, Reader& reader) {
    CReadAheadFile& read = slot.read;
    if (m_scanner != nullptr && !reader.tools) {
        if (reader.noTools) {
            return;
        }
        try {
            std::unique_ptr<CFindMatcher> matcher = m_scanner->MatcherForThread();
            if (!matcher) {
                reader.noTools = true;
                return;
            }
            reader.tools = std::make_unique<CAheadScanTools>(std::move(matcher), m_capacity);
        } catch (const std::bad_alloc&) {
            reader.noTools = true;
            return;
        }
    } else if (m_scanner == nullptr && !read.block) {
        read.block.reset(new (std::nothrow) unsigned char[m_capacity]);
        if (!read.block) {
            return;
        }
    }
    read.tried = true;
    read.count = 0;
    read.readError = 0;
    read.scanned = false;
    if (!OpenAhead(slot, reader)) {
        return;
    }
    if (m_scanner != nullptr) {
        ScanFile(slot, reader);
        return;
    }
    read.count = read.file.Read(read.block.get(), m_capacity - 1);
    if (read.count < 0) {
        read.readError = read.file.LastError();
    }
}

// With a scanner the files of a folder are spread over the threads: they
// share one handle of the folder, which goes with the last of its files
// (a handle of each thread's own would cost about one more open and close
// per file than it saves). Without a scanner the two threads read the
// files of a folder mostly one after the other, through a handle each.
bool CReadAhead::OpenAhead(Slot& slot, Reader& reader) {
    CDFile& file = slot.read.file;
    // A step without details was listed by its kind: a regular file.
    const platform::ListedAs listed =
        slot.step.described ? platform::ListedAs::kUnknown : platform::ListedAs::kRegularFile;
    if (m_scanner != nullptr) {
        const std::shared_ptr<CSharedFolder> folder = std::move(slot.folder);
        return folder ? folder->Open(file, file.GetPath(), listed) : file.OpenRead();
    }
    if (reader.listing != slot.listing) {
        reader.opener.Close();  // a folder's handle serves the files of one listing
        reader.listing = slot.listing;
    }
    return reader.opener.Open(file, file.GetPath(), listed);
}

// A scan that runs out of memory leaves the file to the search thread,
// which reads it again (and reports the failure as without this thread).
void CReadAhead::ScanFile(Slot& slot, Reader& reader) {
    CReadAheadFile& read = slot.read;
    read.hits.Clear();
    try {
        m_scanner->ScanAhead(slot.step, read, *reader.tools, reader.stopped != nullptr ? *reader.stopped : m_stopped);
        read.scanned = read.tried;
    } catch (const std::bad_alloc&) {
        read.tried = false;
        read.hits.Clear();
    } catch (const CDStringException&) {
        read.tried = false;
        read.hits.Clear();
    }
    read.file.Close();
}

CReadAhead::Slot* CReadAhead::FreeSlot() {
    const unsigned published = m_published.load(std::memory_order_relaxed);
    while (published - m_released.load(std::memory_order_acquire) == m_slotCount) {
        if (m_stop.load(std::memory_order_relaxed)) {
            return nullptr;
        }
        if (ClaimNext(m_walkReader)) {
            continue;  // reading ahead while there is no room to walk
        }
        if (SpinUntil([this, published] { return m_stop.load() || published - m_released.load() < m_slotCount; },
                      kWorkerSpin)) {
            continue;
        }
        std::unique_lock lock(m_free.mutex);
        m_readerWaiting.store(true);
        m_free.condition.wait(lock, [this, published] {
            return m_stop.load() || published - m_released.load() <= m_slotCount - m_batch;
        });
        m_readerWaiting.store(false);
    }
    if (m_stop.load(std::memory_order_relaxed)) {
        return nullptr;
    }
    return &SlotOf(published);
}

// The new step wakes the search thread when it waits for it (or, without
// workers, for any step to claim), else a sleeping worker.
void CReadAhead::Publish() {
    Slot& slot = SlotOf(m_published.load(std::memory_order_relaxed));
    slot.ready.store(false, std::memory_order_relaxed);
    // Makes the slot's contents visible with the count.
    const unsigned published = m_published.fetch_add(1) + 1;
    // With workers, the search thread is woken only for its own slot; a
    // single slot waits for a second one before a worker is woken: a
    // wake-up costs the walk about as much as a small file costs a scan.
    if (m_searchWaiting.load() && (m_workers.empty() || published - 1 == m_released.load())) {
        m_search.Wake();
    } else {
        WakeWorkerFor(published - m_claimed.load());
    }
}

// The lock, taken and given back, orders the wake-up after the waiter's
// test; the waiter then wakes without meeting the lock taken.
void CReadAhead::WaitPoint::Wake(bool all) {
    { const std::lock_guard lock(mutex); }
    if (all) {
        condition.notify_all();
    } else {
        condition.notify_one();
    }
}

bool CReadAhead::IsReady(unsigned step) const { return step != m_published.load() && SlotOf(step).ready.load(); }

CReadAhead::Slot* CReadAhead::Next(const std::function<bool()>& stopped) {
    const unsigned step = m_released.load(std::memory_order_relaxed);
    // A scan here asks `stopped` (the user interface's pump) at every
    // block and hit, as a scan on one thread does (set at every call and
    // used only during it).
    m_searchReader.stopped = &stopped;
    Slot* const slot = WaitReady(step, stopped);
    m_searchReader.stopped = nullptr;  // `stopped` lives only as long as this call
    return slot;
}

CReadAhead::Slot* CReadAhead::WaitReady(unsigned step, const std::function<bool()>& stopped) {
    auto pumped = std::chrono::steady_clock::now();
    while (!IsReady(step)) {
        if (SearchMayClaim(step) && ClaimNext(m_searchReader)) {
            continue;
        }
        // Another thread is reading this slot, or walking to it: wait until
        // it is ready, a step can be claimed or the pump is due.
        const auto awake = [this, step] {
            return IsReady(step) || (m_claimed.load() != m_published.load() && SearchMayClaim(step));
        };
        const auto due = pumped + kPumpInterval;
        if (!SpinUntil(awake, kSearchSpin)) {
            std::unique_lock lock(m_search.mutex);
            m_searchWaiting.store(true);
            m_search.condition.wait_until(lock, due, awake);
            m_searchWaiting.store(false);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= due) {
            pumped = now;
            if (stopped()) {
                return nullptr;
            }
        }
    }
    return &SlotOf(step);
}

void CReadAhead::Release(Slot* slot) {
    slot->read.file.Close();
    slot->folder.reset();
    slot->read.tried = false;
    // Workers that stopped at the budget are woken once half of it is free
    // again, one of them (it wakes the next): not at every slot.
    const std::size_t held = m_recordBytes.fetch_sub(slot->recordBytes);
    if (held > kRecordBudget / 2 && held - slot->recordBytes <= kRecordBudget / 2 && m_idleWorkers.load() > 0) {
        m_work.Wake();
    }
    slot->recordBytes = 0;
    if (slot->read.hits.HeldBytes() > m_keptRecordBytes) {
        slot->read.hits.FreeRoom();
    }
    const unsigned released = m_released.load(std::memory_order_relaxed) + 1;
    m_released.store(released);
    if (m_readerWaiting.load() && m_published.load() - released <= m_slotCount - m_batch) {
        m_free.Wake();
    }
}

void CReadAhead::Stop() {
    m_stop.store(true);
    m_walk.Abandon();
    m_free.Wake();
    m_work.Wake(true);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    for (std::thread& worker : m_workers) {
        worker.join();
    }
    m_workers.clear();
    for (unsigned i = 0; m_slots && i < m_slotCount; ++i) {
        m_slots[i].read.file.Close();
    }
}
