#include "cli_search.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "cli_grep_view.h"
#include "cli_output.h"
#include "cli_request.h"
#include "cli_signals.h"
#include "cli_stream_view.h"
#include "cli_terminal.h"
#include "cli_test_pause.h"
#include "engine/hit_spans.h"
#include "fileaccess/archive_manager.h"
#include "keep_actions.h"
#include "results/list_entry_format.h"
#include "results/list_entry_store.h"
#include "results/list_entry_view.h"
#include "search/hit_finder.h"
#include "search/search_session.h"
#include "search/search_shell.h"
#include "settings/find_condition.h"

namespace {

// Rows come in found order, so they can be printed while the search runs.
bool Streams(const KeepOptions& keep) {
    const EFold fold = keep.display.fold;
    return !keep.output && keep.display.sortKey == kSortNone && (fold == EFold::None || fold == EFold::All);
}

// Nothing needs the entries once they are printed: no tag file to save, no
// narrowing, no fold, the tree view (whose rows need no entry before them).
bool ForgetsEntries(const KeepOptions& keep) {
    return Streams(keep) && !keep.save && !keep.narrow && keep.display.fold == EFold::None &&
           keep.display.type == EDisplayType::Tree;
}

CRowOptions StreamRowOptions(const CliOptions& options, const KeepOptions& keep, const COptions& settings) {
    CRowOptions rowOptions(settings, options.keyword.empty());
    rowOptions.optDispNum = options.offsets ? kPositionOffset : kPositionLine;
    rowOptions.linelessFiles = true;
    SetDisplayType(rowOptions, keep.display.type);
    return rowOptions;
}

// The condition a tag file keeps with the results of this run.
CFindCondition TagCondition(const CFindRunCondition& search) {
    CFindCondition condition;
    condition.m_strKeyword = search.m_strKeyword;
    condition.fSubDir = search.fSubDir ? 1 : 0;
    condition.fArc = search.fArc ? 1 : 0;
    condition.m_typeList = search.m_typeList.c_str();
    condition.m_area.SetPath(search.m_area);
    condition.m_fNoKeyword = search.NoKeyword() ? 1 : 0;
    return condition;
}

GrepStyle GrepStyleOf(const CliOptions& options, const COutputStream& out) {
    GrepStyle style;
    style.colour = options.colour == CliOptions::Colour::Always ||
                   (options.colour == CliOptions::Colour::Auto && out.IsTerminal());
    style.before = options.before;
    style.after = options.after;
    style.count = options.count;
    style.dispNum = options.offsets ? kPositionOffset : kPositionLine;
    return style;
}

// After the search: rows arranged and printed (unless they were printed
// while it ran), the tag file saved unless the search was cut short, the
// text output written, the log on stderr. Returns the exit status.
int WriteResults(const CliOptions& options, const KeepOptions& keep, const CProgramSettings& settings,
                 const CConfirmedSearch& search, CListEntryStore& store, bool streamed, COutputStream& out) {
    const CFindRunCondition& condition = search.Plan().condition;
    const bool noKeyword = condition.NoKeyword();
    CListEntryArray& entries = store.Entries();
    std::vector<uint32_t> rows;
    if (!streamed) {
        rows = ArrangeKeptRows(keep, options, settings.m_options, entries, noKeyword);
    }
    bool ok = true;
    if (keep.save) {
        if (StopRequested() || !out.Ok()) {
            PrintCliError("the search was interrupted; the results were not saved to \"" + *keep.save + "\"");
        } else {
            ok = SaveTagFile(keep, store, TagCondition(condition));
        }
    }
    if (keep.output && StopRequested()) {
        PrintCliError("the search was interrupted; the text output was not written to \"" + *keep.output + "\"");
    } else if (keep.output) {
        ok = WriteOutputFile(keep, options, entries, rows, store.Log().Text()) != EOutputFile::kFailed && ok;
    } else if (!streamed) {
        PrintKeptRows(keep, options, entries, rows, noKeyword, out);
        out.Flush();
    }
    WriteTerminalText(stderr, store.Log().Text().View(), options.encoding);
    if (!ok) {
        return kExitError;
    }
    return entries.GetCount() > 0 ? kExitListed : kExitNothing;
}

}  // namespace

int FinalStatus(int status, const COutputStream& out) {
    if (StopRequested()) {
        return StopExitStatus();
    }
    switch (out.State()) {
    case COutputStream::EState::kOk:
    case COutputStream::EState::kAbandoned:
        return status;
    case COutputStream::EState::kBrokenPipe:
        return kExitBrokenPipe;
    case COutputStream::EState::kFailed:
        PrintCliError(std::string("cannot write to standard output: ") + std::strerror(out.Error()));
        return kExitError;
    }
    return status;
}

int RunCliSearch(const CliOptions& options, const KeepOptions& keep, CProgramSettings& settings, COutputStream& out) {
    CCliShellUi ui(options.encoding);
    CSearchShell shell(ui);
    ui.SetShell(shell);
    const bool streaming = Streams(keep);
    const GrepStyle style = GrepStyleOf(options, out);
    // With --output, --count adds the counts to the text output file.
    if (!streaming && (style.Context() || (style.count && !keep.output))) {
        PrintCliError(
            "--count and -A, -B, -C print the hits as they are found: they cannot be combined with "
            "--sort, --fold path or --fold file (-A, -B, -C not with --output either)");
        return kExitError;
    }
    const bool grepStyle = streaming && style.Needed();
    CStreamView streamView(out, StreamRowOptions(options, keep, settings.m_options), shell);
    CGrepView grepView(out, style, shell);
    CNullListEntryView noView;
    IListEntryView& view = !streaming  ? static_cast<IListEntryView&>(noView)
                           : grepStyle ? static_cast<IListEntryView&>(grepView)
                                       : static_cast<IListEntryView&>(streamView);
    CListEntryStore store(view, shell);
    streamView.SetStore(store, ForgetsEntries(keep));
    grepView.SetStore(store);
    CTestPause pause;
    if (grepStyle) {
        ui.SetStatusHook([&grepView] { grepView.RunMovedOn(); });
    } else if (streaming) {
        ui.SetStatusHook([&streamView] { streamView.RunMovedOn(); });
    }
    // Finished files' rows go out once they have waited, before a message
    // on stderr and before the tests' pause.
    const std::function<void()> flushFinished = [&out] { out.FlushFinished(); };
    ui.SetEventHook([&] {
        out.FlushIfDue();
        if (!out.Ok()) shell.StopSearch();
        pause.Check(store.FilesSearched(), out.Lines(), flushFinished);
    });
    ui.SetMessageHook(flushFinished);
    // Declared before the session, so it goes after it: at the end of the
    // search it removes every extraction folder it made.
    CDArchiveManager archives;
    CSearchSession session(shell, store, {settings.m_options, settings.m_registry, &archives});

    CliRequest request;
    std::string error;
    if (!ReadRequest(options, settings, request, error, keep.narrow.has_value())) {
        PrintCliError(error);
        return kExitError;
    }
    const CConfirmResult confirmed = session.Confirm(request.search);
    if (!confirmed.Ok()) {
        PrintCliError(SearchErrorText(confirmed.Error()));
        return kExitError;
    }
    const CConfirmedSearch& search = confirmed.Search();
    // The command line shares the desktop program's histories, not its
    // other choices.
    const CFindRunCondition& condition = search.Plan().condition;
    settings.m_condition.PushHistories(condition.m_strKeyword, condition.m_typeList, condition.m_area);
    StartArchiveManager(archives, settings.m_options, request.workDir);
    if (keep.narrow && !LoadNarrowEntries(keep, store)) {
        return kExitError;
    }
    std::unique_ptr<CHitSpanFinder> finder;
    if (grepStyle && style.colour) {
        finder = MakeHitFinder(search);
        grepView.SetFinder(finder.get());
    }
    if (!session.Prepare(search)) {
        return kExitError;
    }
    const CSearchSummary summary = session.Run();
    if (summary.end == ESearchEnd::kNotRun) {
        return kExitError;
    }
    if (grepStyle) {
        grepView.Finish();
    } else if (streaming) {
        streamView.Finish();
    }
    return FinalStatus(WriteResults(options, keep, settings, search, store, streaming, out), out);
}
