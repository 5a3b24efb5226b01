#include "search/read_ahead.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// The search thread waits for this many ready slots (or the walk's end)
// before it wakes, and the reading thread for this many free ones, so
// that the two threads wake each other once per batch, not per file.
constexpr int kBatch = CReadAhead::kSlots / 2;

// While nothing is ready, the search thread lets the user interface run
// at this interval.
constexpr std::chrono::milliseconds kPumpInterval{5};

// Threads beyond these two would find no work: the walk and the reading
// are one thread's, the scan the other's.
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
    slot->read.tried = false;
    Publish(true);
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
    const CWalkStep& taken = slot->step;
    if (taken.kind == CWalkStep::Kind::kFolder) {
        m_opener.Close();  // a folder's handle serves the files of one listing
    } else if (taken.kind == CWalkStep::Kind::kFile && m_capacity > 0) {
        slot->read.file.SetPath(taken.path);
        if (m_filter(slot->read.file)) {
            ReadFile(slot->read);
        }
    }
    Publish(false);
    return true;
}

// Memory running out here ends the walk as it would in the walk itself.
void CReadAhead::ReadFile(CReadAheadFile& read) {
    if (!read.block) {
        read.block.reset(new unsigned char[m_capacity]);
    }
    read.tried = true;
    read.count = 0;
    read.readError = 0;
    if (!m_opener.Open(read.file, read.file.GetPath())) {
        return;
    }
    read.count = read.file.Read(read.block.get(), m_capacity - 1);
    if (read.count < 0) {
        read.readError = read.file.LastError();
    }
}

CReadAhead::Slot* CReadAhead::FreeSlot() {
    const unsigned published = m_published.load(std::memory_order_relaxed);
    if (published - m_released.load(std::memory_order_acquire) == kSlots) {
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

void CReadAhead::Publish(bool last) {
    if (last) {
        m_ended.store(true);
    }
    const unsigned published = m_published.load(std::memory_order_relaxed) + 1;
    m_published.store(published);
    if (m_searchWaiting.load() && (last || published - m_released.load() >= kBatch)) {
        Wake(m_readyCondition);
    }
}

void CReadAhead::Wake(std::condition_variable& condition) {
    std::lock_guard lock(m_mutex);
    condition.notify_one();
}

CReadAhead::Slot* CReadAhead::Next(const std::function<bool()>& stopped) {
    const unsigned released = m_released.load(std::memory_order_relaxed);
    while (m_published.load(std::memory_order_acquire) == released) {
        std::unique_lock lock(m_mutex);
        m_searchWaiting.store(true);
        m_readyCondition.wait_for(lock, kPumpInterval, [this, released] {
            return m_ended.load() || m_published.load() - released >= kBatch;
        });
        m_searchWaiting.store(false);
        lock.unlock();
        if (m_published.load(std::memory_order_acquire) == released && stopped()) {
            return nullptr;
        }
    }
    return &m_slots[released % kSlots];
}

void CReadAhead::Release(Slot* slot) {
    slot->read.file.Close();
    slot->read.tried = false;
    const unsigned released = m_released.load(std::memory_order_relaxed) + 1;
    m_released.store(released);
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
