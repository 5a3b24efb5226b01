// CSearchSession: the one way from a search request to the run, for the
// desktop program and for pelmor-cli alike. It holds the search run and the
// matcher from one run to the next and works on the program-wide objects
// its caller owns (CSearchEnvironment): the live settings, the keyword
// entries and the archive manager. It never writes the search condition,
// its histories or the stored choices: the front end that owns them
// updates them after a confirmed search.
//
// A search goes through four steps:
//   Confirm  the search dialog's OK without the dialog: checks the keyword
//            length, compiles an expression, fixes the file types and the
//            area and gives the confirmed search (search/search_request.h)
//            or the error to show;
//   Prepare  takes a confirmed search, sets the searching flag and sets
//            the run up; a failure is shown through the shell and leaves
//            the results untouched;
//   Run      builds the matcher, clears the results (or takes them away for
//            a narrowing search), walks, writes the summary into the log
//            and status pane 0, and clears the searching flag.
// Everything runs on the caller's thread; the run takes user-interface
// events through the shell's pump (CSearchShell, IShellUi) and shows rows
// through the store's view (CListEntryStore, IListEntryView).
//
// The desktop program (one Qt thread; the environment, the shell and the
// store live as long as the window):
//
//     CSearchSession session(shell, document.Store(),
//                            {settings.m_options, settings.m_registry, &archives});
//     // search dialog OK, after the controls were read into the condition:
//     const CConfirmResult result = session.Confirm(SearchRequestFrom(condition, kinds));
//     if (!result.Ok()) { /* show result.Error(), keep the dialog open */ }
//     KeepConfirmedChoices(condition, result.Search());  // histories, stored choices
//     if (session.Prepare(result.Search()) && settings.m_options.fIcon) showMinimized();
//     // idle handler:
//     if (session.IsPending()) { session.Run(); /* end-of-search step */ }
//
// pelmor-cli (runs to the end at once; one-run options are in the request):
//
//     StartArchiveManager(archives, settings.m_options, workDir);
//     CSearchSession session(shell, store, {settings.m_options, settings.m_registry, &archives});
//     CSearchRequest request = ...;  // from the command line
//     request.maxLines = maxLines;
//     const CConfirmResult result = session.Confirm(request);
//     if (!result.Ok() || !session.Prepare(result.Search())) return kExitError;
//     const CSearchSummary summary = session.Run();
//
// The session must be destroyed before the archive manager it was given.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/key_matcher.h"
#include "search/find_run.h"
#include "search/search_request.h"

class CDArchiveManager;
class CKeywordRegistry;
class COptions;
class CSearchShell;

// The program-wide objects a search works with, owned by the caller and
// outliving the session.
struct CSearchEnvironment {
    const COptions& options;           // read size, line limit, error boxes, metacharacters
    const CKeywordRegistry& registry;  // entries that [[name]] expands to
    CDArchiveManager* archives;        // archives to enter; null reads them as plain files
};

enum class ESearchEnd {
    kNotRun,    // nothing prepared, stopped before the start, or no matcher (message 631)
    kStopped,   // the walk stopped early: a stop request, the line limit, a read error
    kFinished,  // the walk ran to its end
};

struct CSearchSummary {
    ESearchEnd end = ESearchEnd::kNotRun;
    std::uint32_t paths = 0;
    std::uint32_t files = 0;
    std::uint32_t lines = 0;
    std::uint32_t filesSearched = 0;
};

// String ids of the session's messages.
enum : unsigned {
    kMsgNoMatcher = 631,    // "メモリ不足で、アクションを実行できませんでした。..."
    kMsgAreaMissing = 663,  // "指定したパスが存在しません。"
};

// Sets the program's archive manager up: the type flags follow the live
// settings (fFTLha, fFTZip, fFTArj) and the handlers extract below
// `workDir`. `options` must outlive the manager's use.
void StartArchiveManager(CDArchiveManager& archives, const COptions& options, const CDString& workDir);

// What CSearchSession::Confirm does, with the settings and keyword entries
// given here: for a front end that has no session yet.
CConfirmResult ConfirmSearch(const CSearchRequest& request, const COptions& options, const CKeywordRegistry& registry);

class CSearchSession {
public:
    // Points the shell's log at the store's search log.
    CSearchSession(CSearchShell& shell, CListEntryStore& store, const CSearchEnvironment& environment);
    ~CSearchSession();
    CSearchSession(const CSearchSession&) = delete;
    CSearchSession& operator=(const CSearchSession&) = delete;

    // The search dialog's OK on a request: the confirmed search, or why
    // it cannot be searched. Nothing is shown and nothing is changed.
    CConfirmResult Confirm(const CSearchRequest& request) const;

    // Sets the searching flag and sets the run of `search` up. False when
    // the run cannot start: an area that is not an existing directory
    // (message 663, shown), or a run already going on; the flag is cleared
    // again and the results stay as they were.
    bool Prepare(const CConfirmedSearch& search);

    // The search prepared last; none before the first.
    const CConfirmedSearch* LastSearch() const { return m_search ? &*m_search : nullptr; }

    // A prepared run is waiting and no stop request came since.
    bool IsPending() const;

    // Carries out the prepared run to its end and clears the searching
    // flag. kNotRun when nothing is pending or the matcher cannot be built.
    CSearchSummary Run();

private:
    ESearchEnd Execute();
    CSearchSummary Summary(ESearchEnd end) const;

    CSearchShell& m_shell;
    CListEntryStore& m_store;
    CSearchEnvironment m_env;
    CFindRun m_run;
    std::optional<CConfirmedSearch> m_search;  // the prepared (or last) search
    std::unique_ptr<CKeyMatcher> m_matcher;    // the last run's, kept until the next
    bool m_prepared = false;
    bool m_running = false;
};
