/*
 * Builds a tree of listed folders on several threads while one thread consumes it in walk order. A
 * node goes from waiting to listing to listed, and whoever moves it to listing under m_mutex is
 * the one thread that fills it. Merge takes a node's entries after seeing it listed, and lists it
 * itself when nobody has started. Walk owns the tree, so it ends the other threads' listing and
 * waits for them before freeing it.
 */
#include "search/parallel_walk.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

// A step of a folder, or in its place one of its subfolders.
struct CParallelWalkEntry {
    CWalkStep step;
    std::unique_ptr<CParallelWalk::Node> child;
};

struct CParallelWalk::Node {
    enum class State { kWaiting, kListing, kListed };

    CDString path;
    bool top = false;
    // Its place in walk order: the indexes of its folder and of the folders
    // above it among their parents' subfolders, the top folder's first.
    std::vector<std::uint32_t> place;
    // The lock guards the state, not the entries: the listing thread fills those unlocked, and
    // setting kListed under the lock hands them over to the merge.
    State state = State::kWaiting;  // under m_mutex
    std::vector<CParallelWalkEntry> entries;
    int result = 1;              // the listing's
    bool memoryFailure = false;  // the listing ran out of memory outside the walk
};

CParallelWalk::Lister::Lister(const CDFindCond& conditions, const CDTokenList& patterns, bool subDirs,
                              const std::atomic<bool>& over)
    : m_walk(*this), m_over(over) {
    m_walk.Setup(conditions, patterns, subDirs);
    m_subfolder = [this](const CDString& path) {
        CParallelWalkEntry& entry = m_node->entries.emplace_back();
        entry.child = std::make_unique<Node>();
        entry.child->path = path;
        entry.child->place = m_node->place;
        // Counts subfolders, not steps. The area has an empty place; the third subfolder of its
        // first subfolder gets {0, 2}.
        entry.child->place.push_back(m_subfolders++);
        return !m_over.load(std::memory_order_relaxed);
    };
}

void CParallelWalk::Lister::List(Node& node) {
    m_node = &node;
    m_subfolders = 0;
    try {
        node.result = m_walk.ListFolder(node.path, node.top, m_subfolder);
    } catch (const std::bad_alloc&) {
        // The walk's own report of the failure needed memory too.
        node.result = 0;
        // A flag needs no allocation. Merge turns it into a failure step after handing on the
        // steps collected before it.
        node.memoryFailure = true;
    }
    m_node = nullptr;
}

bool CParallelWalk::Lister::TakeStep(CWalkStep& step) {
    m_node->entries.emplace_back().step = std::move(step);
    // Relaxed order is enough, as the flag only cuts the listing short; Walk does its own waiting
    // before nodes are freed.
    return !m_over.load(std::memory_order_relaxed);
}

CParallelWalk::CParallelWalk(IFindWalkSink& sink) : m_sink(sink) {}

CParallelWalk::~CParallelWalk() = default;

void CParallelWalk::Setup(const CDFindCond& conditions, const CDTokenList& patterns, bool subDirs) {
    m_conditions = conditions;
    m_patterns = patterns;
    m_subDirs = subDirs;
}

std::unique_ptr<CParallelWalk::Lister> CParallelWalk::MakeLister() const {
    return std::make_unique<Lister>(m_conditions, m_patterns, m_subDirs, m_over);
}

int CParallelWalk::Walk(const CDString& area) {
    int result = 0;
    std::unique_ptr<Node> root;
    try {
        m_own = MakeLister();
        root = std::make_unique<Node>();
        root->path = area;
        root->top = true;
        result = Merge(*root);
    } catch (const std::bad_alloc&) {
        CWalkStep failure;
        failure.kind = CWalkStep::Kind::kMemoryFailure;
        m_sink.TakeStep(failure);
        result = 0;
    }
    // The nodes not merged may still be in other threads' hands.
    std::unique_lock lock(m_mutex);
    // Set under the lock, where ListAhead tests it again before taking a node: a thread is either
    // counted in m_activeListers already or takes nothing more.
    m_over.store(true);
    m_listedCondition.wait(lock, [this] { return m_activeListers == 0; });
    // The set holds plain pointers into the tree, so it is emptied before root is freed.
    m_waiting.clear();
    m_waitingCount.store(0);
    lock.unlock();
    root.reset();
    return result;
}

int CParallelWalk::Merge(Node& node) {
    AwaitListed(node);
    // Gives back the place List took under kListedAhead. This happens when the merge enters the
    // node, so the folders open above it do not count against the limit.
    m_listedAhead.fetch_sub(1);
    for (CParallelWalkEntry& entry : node.entries) {
        if (entry.child) {
            if (!Merge(*entry.child)) {
                return 0;  // its nodes below may still be listed elsewhere
            }
            entry.child.reset();
            continue;
        }
        // The sink still receives a memory failure step, but the walk ends after it whatever the
        // sink answers.
        const bool failure = entry.step.kind == CWalkStep::Kind::kMemoryFailure;
        if (!m_sink.TakeStep(entry.step) || failure) {
            return 0;
        }
    }
    if (node.memoryFailure) {
        CWalkStep failure;
        failure.kind = CWalkStep::Kind::kMemoryFailure;
        m_sink.TakeStep(failure);
        return 0;
    }
    node.entries.clear();
    node.entries.shrink_to_fit();
    return node.result;
}

void CParallelWalk::AwaitListed(Node& node) {
    std::unique_lock lock(m_mutex);
    if (node.state == Node::State::kWaiting) {
        node.state = Node::State::kListing;
        // The area's own node was never put in the set, so erase can find nothing and the count
        // must then stay.
        if (m_waiting.erase(&node) != 0) {
            m_waitingCount.fetch_sub(1);
        }
        // List locks the same mutex, and other threads can go on while this folder is read.
        lock.unlock();
        List(node, *m_own);
        return;
    }
    m_listedCondition.wait(lock, [&node] { return node.state == Node::State::kListed; });
}

void CParallelWalk::List(Node& node, Lister& lister) {
    lister.List(node);
    // Kept in a local because the merge may free the node as soon as the lock below is released.
    int subfolders = 0;
    {
        std::lock_guard lock(m_mutex);
        node.state = Node::State::kListed;
        // Its subfolders are needed right after it, before any folder after
        // it in walk order.
        for (CParallelWalkEntry& entry : node.entries) {
            if (entry.child) {
                m_waiting.insert(entry.child.get());
                ++subfolders;
            }
        }
        m_waitingCount.fetch_add(subfolders);
        // Raised under the lock that publishes the node, so Merge cannot lower the count first.
        m_listedAhead.fetch_add(1);
    }
    m_listedCondition.notify_all();
    if (subfolders > 0 && m_foldersWaiting) {
        m_foldersWaiting();
    }
}

bool CParallelWalk::InWalkOrder::operator()(const Node* a, const Node* b) const {
    // A folder sorts before its own subfolders and those before its next sibling: {0}, {0, 2},
    // {1}.
    return std::lexicographical_compare(a->place.begin(), a->place.end(), b->place.begin(), b->place.end());
}

CParallelWalk::Node* CParallelWalk::TakeWaiting() {
    if (m_waiting.empty()) {
        return nullptr;
    }
    Node* node = *m_waiting.begin();
    m_waiting.erase(m_waiting.begin());
    m_waitingCount.fetch_sub(1);
    node->state = Node::State::kListing;
    return node;
}

bool CParallelWalk::HasFolderToList() const {
    // Read without the lock, so the answer may be out of date at once; ListAhead checks again
    // under the lock before it takes a node.
    return !m_over.load() && m_waitingCount.load() > 0 && m_listedAhead.load() < kListedAhead;
}

bool CParallelWalk::ListAhead(Lister& lister) {
    if (!HasFolderToList()) {
        return false;
    }
    Node* node = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (m_over.load() || (node = TakeWaiting()) == nullptr) {
            return false;
        }
        ++m_activeListers;
    }
    List(*node, lister);
    m_listedByOthers.fetch_add(1, std::memory_order_relaxed);
    {
        std::lock_guard lock(m_mutex);
        // Lowered after List has returned, its m_foldersWaiting call included, so Walk cannot free
        // nodes still in use here.
        --m_activeListers;
    }
    // Walk's last wait needs this second wake-up: at the one inside List this thread was still
    // counted.
    m_listedCondition.notify_all();
    return true;
}
