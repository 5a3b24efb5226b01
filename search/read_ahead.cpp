#include "search/read_ahead.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <utility>

namespace {

// The reading thread, when the ring is full, waits for this many free
// slots before it wakes, so that the threads wake each other once per
// batch, not per file.
constexpr int kBatch = CReadAhead::kSlots / 2;

// While its slot is not ready and nothing is left to read, the search
// thread lets the user interface run at this interval.
constexpr std::chrono::milliseconds kPumpInterval{5};

// Threads beyond these two would find no work: the walk is one thread's,
// and the reading is shared between it and the scanning thread.
constexpr int kMaxSearchThreads = 2;

}  // namespace

int SearchThreadCount(int wanted) {
    if (wanted <= 0) {
        wanted = static_cast<int>(std::thread::hardware_concurrency());
    }
    return std::clamp(wanted, 1, kMaxSearchThreads);
}

CReadAhead::CReadAhead(std::size_t capacity, ReadFilter filter)
    : m_capacity(capacity), m_filter(std::move(filter)), m_walk(*this) {}

CReadAhead::~CReadAhead() { Stop(); }

void CReadAhead::Setup(const CDFindCond& conditions, const CDTokenList& patterns, bool subDirs) {
    m_walk.Setup(conditions, patterns, subDirs);
}

void CReadAhead::Start(const CDString& area) {
    m_thread = std::thread(&CReadAhead::Run, this, area);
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
    unsigned step = m_claimed.load();
    do {
        if (step == m_published.load(std::memory_order_acquire)) {
            return false;
        }
    } while (!m_claimed.compare_exchange_weak(step, step + 1));
    Slot& slot = m_slots[step % kSlots];
    if (slot.toRead) {
        ReadFile(slot, reader);
        ++(&reader == &m_searchReader ? m_readBySearch : m_readByWalk);
    }
    // Stored before the waiting flag is looked at (sequentially consistent
    // both here and in Next), so a waiting search thread is always woken.
    slot.ready.store(true);
    if (&reader == &m_walkReader && m_searchWaiting.load()) {
        Wake(m_readyCondition);
    }
    return true;
}

// Without memory for the block the file is left to the search thread,
// which opens and reads it as it would without this thread.
void CReadAhead::ReadFile(Slot& slot, Reader& reader) {
    CReadAheadFile& read = slot.read;
    if (!read.block) {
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
    if (!reader.opener.Open(read.file, read.file.GetPath())) {
        return;
    }
    read.count = read.file.Read(read.block.get(), m_capacity - 1);
    if (read.count < 0) {
        read.readError = read.file.LastError();
    }
}

CReadAhead::Slot* CReadAhead::FreeSlot() {
    const unsigned published = m_published.load(std::memory_order_relaxed);
    while (published - m_released.load(std::memory_order_acquire) == kSlots) {
        if (m_stop.load(std::memory_order_relaxed)) {
            return nullptr;
        }
        if (ClaimNext(m_walkReader)) {
            continue;  // reading ahead while there is no room to walk
        }
        std::unique_lock lock(m_mutex);
        m_readerWaiting.store(true);
        m_freeCondition.wait(lock, [this, published] {
            return m_stop.load() || published - m_released.load() <= kSlots - kBatch;
        });
        m_readerWaiting.store(false);
    }
    if (m_stop.load(std::memory_order_relaxed)) {
        return nullptr;
    }
    return &m_slots[published % kSlots];
}

void CReadAhead::Publish() {
    Slot& slot = m_slots[m_published.load(std::memory_order_relaxed) % kSlots];
    slot.ready.store(false, std::memory_order_relaxed);
    // Makes the slot's contents visible with the count, before the waiting
    // flag is looked at.
    m_published.fetch_add(1);
    if (m_searchWaiting.load()) {
        Wake(m_readyCondition);
    }
}

void CReadAhead::Wake(std::condition_variable& condition) {
    std::lock_guard lock(m_mutex);
    condition.notify_one();
}

bool CReadAhead::IsReady(unsigned step) const {
    return step != m_published.load() && m_slots[step % kSlots].ready.load();
}

CReadAhead::Slot* CReadAhead::Next(const std::function<bool()>& stopped) {
    const unsigned step = m_released.load(std::memory_order_relaxed);
    while (!IsReady(step)) {
        if (ClaimNext(m_searchReader)) {
            continue;
        }
        // The reading thread is reading this slot, or walking to it.
        std::unique_lock lock(m_mutex);
        m_searchWaiting.store(true);
        const bool moved = m_readyCondition.wait_for(lock, kPumpInterval, [this, step] {
            return IsReady(step) || m_claimed.load() != m_published.load();
        });
        m_searchWaiting.store(false);
        lock.unlock();
        if (!moved && stopped()) {
            return nullptr;
        }
    }
    return &m_slots[step % kSlots];
}

void CReadAhead::Release(Slot* slot) {
    slot->read.file.Close();
    slot->read.tried = false;
    const unsigned released = m_released.load(std::memory_order_relaxed) + 1;
    m_released.store(released, std::memory_order_release);
    if (m_readerWaiting.load() && m_published.load() - released <= kSlots - kBatch) {
        Wake(m_freeCondition);
    }
}

void CReadAhead::Stop() {
    m_stop.store(true);
    Wake(m_freeCondition);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    for (Slot& slot : m_slots) {
        slot.read.file.Close();
    }
}
