// CSearchSession: the one way from the search condition to the run, for the
// desktop program and for pelmor-cli alike. It holds the search run and the
// matcher from one run to the next and works on the program-wide objects
// its caller owns (CSearchEnvironment): the live settings, the search
// condition with its histories, the keyword entries, the compiled keyword,
// the file kinds and the archive manager.
//
// A search goes through four steps:
//   Confirm  the search dialog's OK without the dialog: checks the keyword
//            length, compiles an expression into the program's keyword
//            expression, fixes the file types and the area, pushes the
//            histories;
//   Plan     the run as the settings and the confirmed condition give it
//            (a caller may change a copy: one-run options);
//   Prepare  sets the searching flag and sets the run up; a failure is
//            shown through the shell and leaves the results untouched;
//   Run      builds the matcher, clears the results (or takes them away for
//            a narrowing search: an area that is the narrowing pseudo-area),
//            walks, writes the summary into the log and status pane 0, and
//            clears the searching flag.
// Everything runs on the caller's thread; the run takes user-interface
// events through the shell's pump (CSearchShell, IShellUi) and shows rows
// through the store's view (CListEntryStore, IListEntryView).
//
// The desktop program (one Qt thread; the environment, the shell and the
// store live as long as the window):
//
//     CSearchSession session(shell, document.Store(),
//                            {settings.m_options, settings.m_condition, settings.m_registry,
//                             expression, settings.m_kinds, &archives});
//     // search dialog OK, after the controls were read into the condition:
//     KeyCompileResult failure;
//     switch (session.Confirm(failure)) {
//         case CFindCondition::ConfirmResult::kOk: accept(); break;
//         case CFindCondition::ConfirmResult::kCompileFailed:  // show failure.m_nMessageId
//         case CFindCondition::ConfirmResult::kKeywordTooLong: // and keep the dialog open
//             ...
//     }
//     // command 100, the dialog accepted:
//     if (session.Prepare() && settings.m_options.fIcon) showMinimized();
//     // idle handler:
//     if (session.IsPending()) { session.Run(); /* end-of-search step */ }
//
// pelmor-cli (runs to the end at once; one-run options change the plan):
//
//     StartArchiveManager(archives, settings.m_options, workDir);
//     CSearchSession session(shell, store, {..., &archives});
//     if (session.Confirm(failure) != CFindCondition::ConfirmResult::kOk) return kExitError;
//     CSearchPlan plan = session.Plan();
//     plan.settings.iMaxLines = maxLines;
//     if (!session.Prepare(plan)) return kExitError;
//     const CSearchSummary summary = session.Run();
//
// The session must be destroyed before the archive manager it was given.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/key_expression.h"
#include "engine/key_matcher.h"
#include "engine/search_method.h"
#include "search/find_run.h"
#include "settings/find_condition.h"

class CDArchiveManager;
class CKeywordRegistry;
class COptions;
class CSearchShell;
struct CFileKindFlags;

// The program-wide objects a search works with, owned by the caller and
// outliving the session.
struct CSearchEnvironment {
    COptions& options;                 // read size, line limit, error boxes, metacharacters
    CFindCondition& condition;         // the search condition, its histories and method entries
    const CKeywordRegistry& registry;  // entries that [[name]] expands to
    CKeyExpression& expression;        // the program's compiled keyword
    const CFileKindFlags& kinds;       // the file kinds of the file conditions
    CDArchiveManager* archives;        // archives to enter; null reads them as plain files
};

// Everything one run takes.
struct CSearchPlan {
    CFindRunCondition condition;
    CFindRunSettings settings;
    CMethodAttributes method;     // the matching options
    bool expression = false;      // the keyword is the compiled expression
    std::uint32_t readSize = 0;   // read buffer in bytes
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
    kMsgNoMatcher = 631,     // "メモリ不足で、アクションを実行できませんでした。..."
    kMsgAreaMissing = 663,   // "指定したパスが存在しません。"
};

// Sets the program's archive manager up: the type flags follow the live
// settings (fFTLha, fFTZip, fFTArj) and the handlers extract below
// `workDir`. `options` must outlive the manager's use.
void StartArchiveManager(CDArchiveManager& archives, const COptions& options, const CDString& workDir);

class CSearchSession {
public:
    // Points the shell's log at the store's search log.
    CSearchSession(CSearchShell& shell, CListEntryStore& store, const CSearchEnvironment& environment);
    ~CSearchSession();
    CSearchSession(const CSearchSession&) = delete;
    CSearchSession& operator=(const CSearchSession&) = delete;

    // The search dialog's OK on the texts and flags the caller put into the
    // condition. kCompileFailed leaves the compiler's message id (613 or
    // 656) and the failing text in `failure`; nothing is shown and nothing
    // is pushed unless the result is kOk.
    CFindCondition::ConfirmResult Confirm(KeyCompileResult& failure);

    // The run as the live settings and the confirmed condition give it.
    CSearchPlan Plan();

    // Sets the searching flag and sets the run up. False when the run
    // cannot start: an area that is not an existing directory (message
    // 663, shown), or a run already going on; the flag is cleared again and
    // the results stay as they were.
    bool Prepare();
    bool Prepare(const CSearchPlan& plan);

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
    CSearchPlan m_plan;
    std::unique_ptr<CKeyMatcher> m_matcher;  // the last run's, kept until the next
    bool m_prepared = false;
    bool m_running = false;
};
