// CParallelWalk: the walk of CFindWalk, with its folders listed by several
// threads and its steps handed to the sink in exactly CFindWalk's order.
//
// Each folder is listed on its own (CFindWalk::ListFolder) into a node: its
// steps, and in their place among them the nodes of its subfolders, still
// to be listed. Listed nodes wait until the merge reaches them. The merge
// (Walk, on one thread) hands a node's steps to the sink one after the
// other and, at each subfolder, the whole of that subfolder's node first,
// depth first: the order of CFindWalk's own recursion, whoever listed what.
//
//   merging thread:  Walk -> node(area) -> steps ... -> node(sub) -> ...
//                            | not listed yet: lists it here, or waits
//   other threads:   ListAhead -> the next node waiting (depth first) ->
//                    its steps and subfolder nodes
//
// The folders waiting are listed depth first, the next ones the merge
// needs first, and at most kListedAhead nodes wait listed, so memory stays
// bounded. A folder that cannot be listed gives its log step in its node,
// as the walk on one thread gives it when it gets there; a folder removed
// or changed during the run is found as it was when it was listed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "search/find_walk.h"

class CParallelWalk {
public:
    // Folders listed and not yet merged, at most.
    static constexpr int kListedAhead = 256;

    struct Node;

    // One thread's means of listing: a walk of its own, listing one folder
    // at a time into a node.
    class Lister final : private IFindWalkSink {
    public:
        Lister(const CDFindCond& conditions, const CDTokenList& patterns, bool subDirs, const std::atomic<bool>& over);
        // Fills `node` with its folder's steps and subfolder nodes.
        void List(Node& node);

    private:
        bool TakeStep(CWalkStep& step) override;

        CFindWalk m_walk;
        const std::atomic<bool>& m_over;
        Node* m_node = nullptr;
        std::uint32_t m_subfolders = 0;  // of m_node so far
        CFindWalk::SubfolderSink m_subfolder;
    };

    explicit CParallelWalk(IFindWalkSink& sink);
    ~CParallelWalk();
    CParallelWalk(const CParallelWalk&) = delete;
    CParallelWalk& operator=(const CParallelWalk&) = delete;

    // As CFindWalk::Setup; before Walk.
    void Setup(const CDFindCond& conditions, const CDTokenList& patterns, bool subDirs);
    // Called (on the listing thread) when a listing left folders waiting.
    void SetFoldersWaiting(std::function<void()> waiting) { m_foldersWaiting = std::move(waiting); }

    // On the merging thread: walks `area`, results as CFindWalk::Walk.
    int Walk(const CDString& area);

    // A lister for one other thread, used only by it.
    std::unique_ptr<Lister> MakeLister() const;
    // On another thread: lists the next folder waiting; false when there
    // is none (or enough are listed ahead, or the walk is over).
    bool ListAhead(Lister& lister);
    // Whether ListAhead would find a folder to list.
    bool HasFolderToList() const;
    // Folders listed by ListAhead so far (for tests and measurements).
    unsigned ListedAheadCount() const { return m_listedByOthers.load(); }

    // Ends the listing on other threads at their next step (from any
    // thread); the merge ends as its sink says.
    void Abandon() { m_over.store(true); }

private:
    // Hands `node`'s steps to the sink; 0 when the walk ends in it.
    int Merge(Node& node);
    // Waits until `node` is listed, listing it here when nobody has begun.
    void AwaitListed(Node& node);
    // Lists `node` with `lister`, then makes it and its subfolders known.
    void List(Node& node, Lister& lister);
    // Under the lock: the next node waiting to be listed, taken; null when
    // none.
    Node* TakeWaiting();

    IFindWalkSink& m_sink;
    CDFindCond m_conditions;
    CDTokenList m_patterns;
    bool m_subDirs = true;
    std::function<void()> m_foldersWaiting;
    std::unique_ptr<Lister> m_own;  // the merging thread's

    mutable std::mutex m_mutex;
    std::condition_variable m_listedCondition;  // the merge waits for a node
    // A folder comes before the folders after it in walk order, its own
    // subfolders included, so that the first one is the next one needed.
    struct InWalkOrder {
        bool operator()(const Node* a, const Node* b) const;
    };
    std::set<Node*, InWalkOrder> m_waiting;  // to be listed, the next needed first
    std::atomic<int> m_waitingCount{0};      // nodes in m_waiting not taken
    std::atomic<int> m_listedAhead{0};       // listed, not yet merged
    std::atomic<bool> m_over{false};         // the walk ended, or was abandoned
    int m_activeListers = 0;                 // listing on other threads
    std::atomic<unsigned> m_listedByOthers{0};
};
