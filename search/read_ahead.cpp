#include "search/read_ahead.h"

#include <pthread.h>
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

// With a scanner, the ring holds this many slots per scanning thread, so
// that a large file does not hold the others up at once.
constexpr unsigned kSlotsPerScanner = 4;

// Hit records scanned ahead and waiting for the search thread take at most
// about this many bytes before the other threads wait; a record larger than
// kKeptRecordBytes gives its room back when its slot is released.
constexpr std::size_t kRecordBudget = std::size_t{2} << 20;
constexpr std::size_t kKeptRecordBytes = std::size_t{64} << 10;

// A thread that finds nothing to claim looks again this many times, giving
// its processor away in between, then sleeps, twice as long each time it
// still finds nothing, from the shortest to the longest poll interval:
// most files take less time than waking a sleeping thread would, and an
// idle thread costs little.
constexpr int kSpins = 64;
constexpr int kPollMicroseconds = 50;
constexpr int kPollMicrosecondsMax = 1600;

}  // namespace

int SearchThreadCount(int wanted) {
    if (wanted <= 0) {
        wanted = static_cast<int>(std::thread::hardware_concurrency());
    }
    return std::clamp(wanted, 1, kMaxSearchThreads);
}

CReadAhead::CReadAhead(std::size_t capacity, ReadFilter filter)
    : m_capacity(capacity),
      m_filter(std::move(filter)),
      m_walk(*this),
      m_slots(std::make_unique<Slot[]>(m_slotCount)) {}

// The reading thread (the batch the ring frees before it wakes) and the
// ring are sized for the scanning threads.
void CReadAhead::SetScanner(IAheadScanner* scanner, int threads) {
    m_scanner = scanner;
    m_stopped = [this] { return m_stop.load(std::memory_order_relaxed); };
    const unsigned scanners = static_cast<unsigned>(std::max(threads, 1));
    m_slotCount = std::max<unsigned>(kSlots, kSlotsPerScanner * scanners);
    m_batch = m_slotCount / 2;
    m_slots = std::make_unique<Slot[]>(m_slotCount);
    m_workerReaders.clear();
    for (unsigned i = 1; i < scanners; ++i) {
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

// A worker: claims steps until the run stops.
void CReadAhead::Work(Reader& reader) {
    int spins = 0;
    while (!m_stop.load(std::memory_order_relaxed)) {
        if (ClaimNext(reader)) {
            spins = 0;
        } else {
            Idle(spins);
        }
    }
}

void CReadAhead::Idle(int& spins) {
    if (++spins < kSpins) {
        std::this_thread::yield();
        return;
    }
    const int doublings = std::min(spins - kSpins, 5);
    const int sleep = std::min(kPollMicroseconds << doublings, kPollMicrosecondsMax);
    std::this_thread::sleep_for(std::chrono::microseconds(sleep));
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
    } else if (taken.kind == CWalkStep::Kind::kFile && m_capacity > 0) {
        slot->read.file.SetPath(taken.path);
        slot->toRead = m_filter(slot->read.file);
    }
    slot->listing = m_listing;
    Publish();
    return true;
}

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
    Slot& slot = SlotOf(step);
    if (slot.toRead) {
        ReadFile(slot, reader);
        ++(&reader == &m_searchReader ? m_readBySearch : m_readByWalk);
        slot.recordBytes = slot.read.hits.HeldBytes();
        m_recordBytes.fetch_add(slot.recordBytes, std::memory_order_relaxed);
    }
    slot.ready.store(true, std::memory_order_release);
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
    if (reader.listing != slot.listing) {
        reader.opener.Close();  // a folder's handle serves the files of one listing
        reader.listing = slot.listing;
    }
    read.tried = true;
    read.count = 0;
    read.readError = 0;
    read.scanned = false;
    if (!reader.opener.Open(read.file, read.file.GetPath())) {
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
        std::unique_lock lock(m_mutex);
        m_readerWaiting.store(true);
        m_freeCondition.wait(lock, [this, published] {
            return m_stop.load() || published - m_released.load() <= m_slotCount - m_batch;
        });
        m_readerWaiting.store(false);
    }
    if (m_stop.load(std::memory_order_relaxed)) {
        return nullptr;
    }
    return &SlotOf(published);
}

void CReadAhead::Publish() {
    Slot& slot = SlotOf(m_published.load(std::memory_order_relaxed));
    slot.ready.store(false, std::memory_order_relaxed);
    // Makes the slot's contents visible with the count.
    m_published.fetch_add(1, std::memory_order_release);
}

void CReadAhead::Wake(std::condition_variable& condition) {
    std::lock_guard lock(m_mutex);
    condition.notify_one();
}

bool CReadAhead::IsReady(unsigned step) const {
    return step != m_published.load(std::memory_order_acquire) && SlotOf(step).ready.load(std::memory_order_acquire);
}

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
    int spins = 0;
    auto pumped = std::chrono::steady_clock::now();
    while (!IsReady(step)) {
        if (ClaimNext(m_searchReader)) {
            continue;
        }
        // Another thread is reading this slot, or walking to it.
        Idle(spins);
        const auto now = std::chrono::steady_clock::now();
        if (now - pumped >= kPumpInterval) {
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
    slot->read.tried = false;
    m_recordBytes.fetch_sub(slot->recordBytes, std::memory_order_relaxed);
    slot->recordBytes = 0;
    if (slot->read.hits.HeldBytes() > kKeptRecordBytes) {
        slot->read.hits.FreeRoom();
    }
    const unsigned released = m_released.load(std::memory_order_relaxed) + 1;
    m_released.store(released, std::memory_order_release);
    if (m_readerWaiting.load() && m_published.load() - released <= m_slotCount - m_batch) {
        Wake(m_freeCondition);
    }
}

void CReadAhead::Stop() {
    m_stop.store(true);
    Wake(m_freeCondition);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    for (std::thread& worker : m_workers) {
        worker.join();
    }
    m_workers.clear();
    for (unsigned i = 0; i < m_slotCount; ++i) {
        m_slots[i].read.file.Close();
    }
}
