/*
 * Turns a folder tree into a stream of steps for one sink. Walk and ListFolder both pass through
 * WalkGuarded to WalkDirectory, which hands out the folder, then its files pattern by pattern,
 * then its subfolders. One finder serves the whole recursion, so its state is saved around each
 * descent. Errors that the finder reports through its callbacks go to the same sink between the
 * ordinary steps. A refusal by the sink is remembered in m_stopped, which holds back later steps
 * while the levels return 0. Setup has to come before either entry point.
 */
#include "search/find_walk.h"

#include <new>
#include <utility>

namespace {

constexpr std::uint32_t kAttrDirectory = 0x10;

}  // namespace

CFindWalk::CFindWalk(IFindWalkSink& sink) : m_sink(sink) {
    // A name without an exact CP932 form cannot be opened; it is logged
    // like a file that cannot be opened, and the walk goes on.
    m_finder.SetNameErrorSink([this](const CDString& path) {
        // Each pattern enumerates the folder anew, so the same bad name can be reported again;
        // only its first report becomes a step.
        if (FirstInFolder(path)) {
            ReportPath(CWalkStep::Kind::kOpenError, path, 0);
        }
    });
    m_finder.SetReadErrorSink([this](const CDString& path, int error) { ReportReadError(path, error); });
    // Most searched files give no result entry, so their time and size are
    // read only for those that do.
    m_finder.SetDetailsOnDemand(true);
    // A folder is read once for its files and its subfolders.
    m_finder.SetReuseListing(true);
}

void CFindWalk::Setup(const CDFindCond& conditions, const CDTokenList& patterns, bool subDirs) {
    m_finder.SetConditionRecord(conditions);
    m_patterns = patterns;
    m_subDirs = subDirs;
}

int CFindWalk::Walk(const CDString& area) {
    m_subfolder = nullptr;
    return WalkGuarded(area, true);
}

int CFindWalk::ListFolder(const CDString& path, bool top, const SubfolderSink& subfolder) {
    // Holds the address of the caller's function, valid only during this call, hence the reset
    // below; null makes WalkSubdirectories recurse.
    m_subfolder = &subfolder;
    const int result = WalkGuarded(path, top);
    m_subfolder = nullptr;
    return result;
}

int CFindWalk::WalkGuarded(const CDString& path, bool top) {
    m_stopped = false;
    try {
        return WalkDirectory(path, top);
    } catch (const std::bad_alloc&) {
    } catch (const CDStringException&) {
    }
    // Reached only after an exception; if the sink has already refused a step, Take drops this one
    // too.
    m_step.kind = CWalkStep::Kind::kMemoryFailure;
    m_step.path.Empty();
    m_step.error = 0;
    Take();
    return 0;
}

bool CFindWalk::Take() {
    if (!m_stopped && !m_sink.TakeStep(m_step)) {
        m_stopped = true;
    }
    return !m_stopped;
}

int CFindWalk::WalkDirectory(const CDString& path, bool top) {
    m_step.kind = CWalkStep::Kind::kFolder;
    m_step.path = path;
    m_step.top = top;
    if (!Take() || !WalkFiles(path)) {
        return 0;
    }
    return m_subDirs ? WalkSubdirectories(path) : 1;
}

int CFindWalk::WalkFiles(const CDString& path) {
    // One set is enough for all levels, because a folder's files are finished before any subfolder
    // is entered.
    m_folderPaths.clear();
    // With "*.txt" alone nothing is recorded; with "*.txt;*.ini" every path is, since an empty
    // second pattern would end the list.
    m_trackFolderPaths = m_patterns.GetCount() > 1 && !m_patterns.GetItem(1).IsEmpty();
    const int result = WalkPatterns(path);
    m_trackFolderPaths = false;
    return result;
}

int CFindWalk::WalkPatterns(const CDString& path) {
    const int count = m_patterns.GetCount();
    for (int i = 0; i < count; ++i) {
        const CDString pattern = m_patterns.GetItem(i);
        if (pattern.IsEmpty()) {
            break;
        }
        if (!m_finder.FindFirst(path + pattern, true)) {
            // A false FindFirst may mean no match, or that a log step reported during the call was
            // refused; only the latter ends the walk.
            if (m_stopped) {
                return 0;
            }
            continue;
        }
        do {
            if (m_stopped) {
                return 0;
            }
            const CDFindData& entry = m_finder.GetCurrent();
            m_step.path = path;
            m_step.path += entry.name.c_str();
            // In this do-while, continue still runs FindNext, so a duplicate is passed over
            // without stalling the loop.
            if (!FirstInFolder(m_step.path)) {
                continue;
            }
            m_step.kind = CWalkStep::Kind::kFile;
            m_step.entry = entry;
            m_step.described = m_finder.IsCurrentDescribed();
            if (!Take()) {
                return 0;
            }
        } while (m_finder.FindNext());
    }
    return m_stopped ? 0 : 1;
}

bool CFindWalk::FirstInFolder(const CDString& path) {
    return !m_trackFolderPaths || m_folderPaths.insert(path.ToStdString()).second;
}

int CFindWalk::WalkSubdirectories(const CDString& path) {
    if (!m_finder.FindFirst(path + "*.*", false)) {
        return m_stopped ? 0 : 1;
    }
    do {
        const CDFindData& entry = m_finder.GetCurrent();
        // The dot test drops "." and "..", which would recurse endlessly, and also any folder
        // whose name starts with a dot.
        if (entry.name.empty() || entry.name[0] == '.' || !(entry.attributes & kAttrDirectory)) {
            continue;
        }
        CDString sub = path + entry.name.c_str();
        sub += '/';
        if (m_subfolder != nullptr) {
            if (!(*m_subfolder)(sub)) {
                return 0;
            }
            continue;
        }
        // The nested walk restarts m_finder; without restoring its state, FindNext below would not
        // continue this folder's listing.
        CDFinder::SearchState saved = m_finder.SaveState();
        const int result = WalkDirectory(sub, false);
        m_finder.RestoreState(std::move(saved));
        if (!result) {
            return 0;
        }
    } while (m_finder.FindNext());
    return 1;
}

void CFindWalk::ReportReadError(const CDString& path, int error) {
    const bool folder = !path.IsEmpty() && path.View().back() == '/';
    if (folder) {
        ReportPath(CWalkStep::Kind::kFolderError, path, error);
    } else if (FirstInFolder(path)) {
        ReportPath(CWalkStep::Kind::kOpenError, path, error);
    }
}

void CFindWalk::ReportPath(CWalkStep::Kind kind, const CDString& path, int error) {
    // The finder reports from inside an enumeration, while the entry it
    // hands out next may already sit in the step: the log step is its own.
    CWalkStep step;
    step.kind = kind;
    step.path = path;
    step.error = error;
    if (!m_stopped && !m_sink.TakeStep(step)) {
        m_stopped = true;
    }
}
