#include "cli_search.h"

#include <cstdio>

#include "cli_request.h"
#include "cli_terminal.h"
#include "engine/key_expression.h"
#include "fileaccess/archive_manager.h"
#include "keep_actions.h"
#include "results/list_entry_store.h"
#include "results/list_entry_view.h"
#include "search/search_session.h"
#include "search/search_shell.h"

namespace {

// Prints the search's results and log; returns the exit status.
int WriteResults(const CliOptions& options, const KeepOptions& keep, const CProgramSettings& settings,
                 CListEntryStore& store, const CSearchSummary& summary) {
    const bool written = WriteKeepOutput(keep, options, settings.m_options, store, settings.m_condition);
    WriteTerminalText(stderr, store.Log().Text().View(), options.encoding);
    if (!written) {
        return kExitError;
    }
    if (summary.end != ESearchEnd::kFinished && InterruptRequested()) {
        return kExitInterrupted;
    }
    return store.Entries().GetCount() > 0 ? kExitListed : kExitNothing;
}

}  // namespace

int RunCliSearch(const CliOptions& options, const KeepOptions& keep, CProgramSettings& settings) {
    CCliShellUi ui(options.encoding);
    CSearchShell shell(ui);
    ui.SetShell(shell);
    CNullListEntryView view;
    CListEntryStore store(view, shell);
    // Declared before the session, so it goes after it: at the end of the
    // search it removes every extraction folder it made.
    CDArchiveManager archives;
    CKeyExpression expression;
    CSearchSession session(shell, store,
                           {settings.m_options, settings.m_condition, settings.m_registry, expression,
                            settings.m_kinds, &archives});

    CliRequest request;
    std::string error;
    if (!PrepareRequest(options, settings, session, request, error, keep.narrow.has_value())) {
        PrintCliError(error);
        return kExitError;
    }
    StartArchiveManager(archives, settings.m_options, request.workDir);
    if (keep.narrow && !LoadNarrowEntries(keep, store)) {
        return kExitError;
    }
    CSearchPlan plan = session.Plan();
    ApplyRequest(options, request, plan);
    if (!session.Prepare(plan)) {
        return kExitError;
    }
    const CSearchSummary summary = session.Run();
    if (summary.end == ESearchEnd::kNotRun) {
        return kExitError;
    }
    return WriteResults(options, keep, settings, store, summary);
}
