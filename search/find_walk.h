// CFindWalk: the directory walk of a search, as a sequence of steps.
//
// The walk, for an area /a/ with patterns "*.txt;*.ini" and subdirectories:
//
//   /a/  *.txt files (finder order), then *.ini files, then each
//        subdirectory depth first: /a/x/ (its files, its subdirectories),
//        /a/y/ ...
//
// Within one folder a file is handed out once, for the first pattern that
// selects it (so with archive search on, an archive that "*.*" and "*.zip"
// both select is entered once, as an archive).
//
// The walk decides nothing about the files: it hands every step, in walk
// order, to its sink (IFindWalkSink), which searches the file, logs the
// error or enters the folder. The sink is the search run itself, or a
// queue that another thread empties (search/read_ahead.h): either way the
// steps, and so the results and the log, come in the same order. The walk
// touches nothing but the file system and its own state.
//
// Nothing that cannot be read is skipped without a word: a folder that
// cannot be listed, a file that cannot be examined and a name without a
// CP932 form each become a step that names the path and, where the system
// gives one, its reason.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include "fileaccess/find_data.h"
#include "fileaccess/finder.h"
#include "text/dstring.h"

struct CWalkStep {
    enum class Kind {
        kFolder,         // a folder is entered: its files follow
        kFile,           // a file to search or list
        kOpenError,      // a file that cannot be reached (log line)
        kFolderError,    // a folder that cannot be listed (log line)
        kMemoryFailure,  // memory ran out while walking; the walk ends
    };

    Kind kind = Kind::kFile;
    // The folder (ending with '/'), the file, or the path a log line names.
    CDString path;
    // kFile: the finder's entry; without its details (time, size, the
    // read-only bit) when `described` is false.
    CDFindData entry;
    bool described = true;
    // kFolder: the area itself, the first step.
    bool top = false;
    // The log lines: the system's error number, 0 when none.
    int error = 0;
};

class IFindWalkSink {
public:
    virtual ~IFindWalkSink() = default;
    // Takes the next step (it may be moved from). False stops the walk.
    virtual bool TakeStep(CWalkStep& step) = 0;
};

class CFindWalk {
public:
    explicit CFindWalk(IFindWalkSink& sink);

    // The finder's conditions as the run set them up, the run's patterns
    // and whether subdirectories are walked.
    void Setup(const CDFindCond& conditions, const CDTokenList& patterns, bool subDirs);

    // Walks `area` (ending with '/'). 1 at the end of the walk, 0 when the
    // sink stopped it or memory ran out (the sink then had kMemoryFailure).
    int Walk(const CDString& area);

    // Where the walk would enter a subfolder (its path ending with '/'):
    // false stops the listing.
    using SubfolderSink = std::function<bool(const CDString& path)>;
    // The steps of the folder `path` alone, as Walk gives them, but each
    // subfolder is handed to `subfolder` instead of being walked (the
    // parallel walk, search/parallel_walk.h). Results as Walk's.
    int ListFolder(const CDString& path, bool top, const SubfolderSink& subfolder);

private:
    // Walks from `path` on, the memory failure caught and reported.
    int WalkGuarded(const CDString& path, bool top);
    int WalkDirectory(const CDString& path, bool top);
    int WalkFiles(const CDString& path);
    int WalkPatterns(const CDString& path);
    int WalkSubdirectories(const CDString& path);
    // Within the folder whose files are being walked: true the first time
    // `path` comes (a file to search, or a name to report), false after.
    bool FirstInFolder(const CDString& path);
    // From the finder: a folder (path ending with '/') or an entry that
    // cannot be read.
    void ReportReadError(const CDString& path, int error);
    // A log step; the walk stops when the sink refuses it.
    void ReportPath(CWalkStep::Kind kind, const CDString& path, int error);
    bool Take();

    IFindWalkSink& m_sink;
    CDFinder m_finder;
    CDTokenList m_patterns;
    bool m_subDirs = true;
    // The paths met so far in the folder being walked, kept only while a
    // second pattern could meet them again.
    std::unordered_set<std::string> m_folderPaths;
    bool m_trackFolderPaths = false;
    // The step being handed out, reused from step to step.
    CWalkStep m_step;
    // A log step was refused: the walk stops at its next check.
    bool m_stopped = false;
    // ListFolder's: takes the subfolders instead of the walk.
    const SubfolderSink* m_subfolder = nullptr;
};
